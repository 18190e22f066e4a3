// GameoverWarning: the danger band at the game-over line. While shown it pulses and plays the
// warning sound at the start of every pulse.
#pragma once
#include "engine/scene/component.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class GameoverWarning : public eng::Component {
public:
    float pulseTime = 1.0f;  // unscaled seconds per pulse
    eng::SpriteRenderer* band = nullptr;

    void OnEnable() override;
    void Update() override;
    void OnWarningSound();

private:
    float phase_ = 0;
};

}  // namespace game
