// FpsCounter: a label showing the frame rate, measured on unscaled time over half-second spans
// (so it goes on while the game is paused).
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class TextRenderer;
}

namespace game {

class FpsCounter : public eng::Component {
public:
    eng::Ref<eng::TextRenderer> text;  // this object's when left empty
    static constexpr float kSpan = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
    int frames_ = 0;
};

}  // namespace game
