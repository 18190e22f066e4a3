// SkinPainter: draws a ball skin on a ball-shaped renderer: it sets the body's sprite and size
// and keeps one detail renderer per further layer as children, drawn over the body. Details
// follow the body: shown while it is, with its alpha and its interface tint. Unless it paints
// one fixed skin (a shop picture), it follows the selected ball skin (GameStatistic's
// OnSelectBall), so the launcher, every ball in flight and the return markers wear the skin.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class SkinPainter : public eng::Component {
public:
    eng::SpriteRenderer* body = nullptr;  // the ball's own renderer when left empty
    eng::SpriteRenderer* glow = nullptr;  // optional light around the ball, tinted per skin
    int skin = -1;                        // a fixed skin; -1 follows the selected one

    // Paints the skin at index (clamped into the catalogue).
    void Paint(int index);
    // The skin painted last (-1 before the first paint).
    int painted() const { return painted_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~SkinPainter() override;

private:
    void PaintCurrent();
    std::vector<eng::SpriteRenderer*> details_;
    eng::Vec2 baseSize_{};
    bool sized_ = false;
    int painted_ = -1;
    eng::HookId selectSub_ = 0;
};

}  // namespace game
