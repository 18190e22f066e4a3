// UIRect: the rectangle of an interface control, in world units, placed by its transform.
// The pivot sits at the transform's position; the rectangle spans size (before the transform's
// scale) around it. An anchored rect places itself every frame (LateUpdate): its pivot goes to
// `anchor` (0..1 across the parent's rect, or across the main camera's visible world rect when
// the parent has no UIRect), moved by `anchoredPosition` (world units, parent's scale).
#pragma once
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {

class UIRect : public Component {
public:
    UIRect() = default;
    explicit UIRect(Vec2 size_, Vec2 pivot_ = {0.5f, 0.5f}) : size(size_), pivot(pivot_) {}

    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // (0,0) bottom-left, (1,1) top-right

    bool anchored() const { return anchored_; }
    Vec2 anchor{0.5f, 0.5f};
    Vec2 anchoredPosition{};

    // Anchors the rect and places it now.
    void SetAnchor(Vec2 anchorPoint, Vec2 offset = {});
    // Places an anchored rect now (nothing happens when it is not anchored).
    void ApplyAnchor();

    // The rectangle in this object's local space (the pivot at the origin, before scale).
    WorldRect localRect() const;
    // Axis-aligned world bounds (scale and rotation applied).
    WorldRect worldRect() const;
    // The world position of the rect's centre.
    Vec2 worldCenter() const;
    // Whether a world point falls inside the rect (rotation and scale honoured).
    bool ContainsWorld(Vec2 world) const;

    void LateUpdate() override;

private:
    bool anchored_ = false;  // set by SetAnchor
};

}  // namespace eng
