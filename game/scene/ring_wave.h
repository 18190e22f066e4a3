// RingWave: a shock ring for blasts. Each time its object comes on, its sprite grows from
// `fromScale` to `toScale` and fades out over `duration` (unscaled, so a blast finishes while the
// game is paused).
#pragma once
#include "engine/scene/component.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class RingWave : public eng::Component {
public:
    eng::SpriteRenderer* ring = nullptr;
    float fromScale = 0.2f, toScale = 2.f, duration = 0.45f;

    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace game
