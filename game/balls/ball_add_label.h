// BallAddLabel: the "+n" label shown where an extra-ball token lands. It rises a little,
// fades out and goes back to the object pool. It animates itself frame by frame rather than
// with tweens, so the kill of every tween at the end of a game cannot leave it standing.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {
class TextRenderer;
}

namespace game {

class BallAddLabel : public eng::Component {
public:
    eng::TextRenderer* label = nullptr;  // own text renderer when not set
    float rise = 0.6f;                   // world units
    float duration = 0.8f;               // seconds

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
    float startY_ = 0;
};

}  // namespace game
