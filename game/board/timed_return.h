// TimedReturn: gives its object back to the object pool a fixed time after each switch-on,
// counted in unscaled time so effects finish while the game is paused. Put on effect templates
// (break particles, bursts).
#pragma once
#include "engine/scene/component.h"

namespace game {

class TimedReturn : public eng::Component {
public:
    float lifeTime = 1.0f;  // unscaled seconds

    void OnEnable() override { age_ = 0; }
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace game
