// ArlertDetector: the warning line. A brick entering it switches the danger warning on
// 0.5 s later (unscaled), unless the game is over by then.
#pragma once
#include "engine/scene/component.h"

namespace game {

class ArlertDetector : public eng::Component {
public:
    static constexpr float kCheckDelay = 0.5f;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
