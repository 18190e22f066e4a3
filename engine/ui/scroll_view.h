// ScrollView: moves its `content` rect inside its `viewport` rect (its own UIRect unless set)
// by dragging, vertically and/or horizontally, never past the content's edges. The position is
// also read and set as `normalizedPosition`: x 0 shows the content's left edge, 1 its right
// edge; y 1 shows its top, 0 its bottom. After a drag the content glides on (inertia) and slows
// down. Presses on buttons in the content turn into a scroll once the pointer moves far enough.
#pragma once
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_control.h"

namespace eng {

class UIRect;

class ScrollView : public UIControl {
public:
    Ref<UIRect> content;
    Ref<UIRect> viewport;  // own UIRect when empty
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);  // clamped to 0..1
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    Hook<Vec2> onValueChanged;

    bool PassesDragToScroll() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel() override;
    void OnDisable() override;
    void Start() override;       // takes the starting position without raising onValueChanged
    void LateUpdate() override;  // inertia, and keeps the content inside its bounds

    // Moves the content by a world offset (axes that do not scroll are ignored), clamped.
    void ScrollBy(Vec2 delta);

private:
    UIRect* View() const;
    // How far the content can move on each axis, and where it is within that.
    Vec2 Range() const;
    void Clamp();
    void Notify();
    bool dragging_ = false;
    long dragFrame_ = -10;
    Vec2 velocity_{};
    Vec2 lastNotified_{-1, -1};
};

}  // namespace eng
