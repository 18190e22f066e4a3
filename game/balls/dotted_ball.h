// DottedBall: moves towards its target after every frame at the aiming-dot speed and goes
// back to the object pool once it is there.
#pragma once
#include "engine/scene/component.h"

namespace game {

class DottedBall : public eng::Component {
public:
    eng::Transform* target = nullptr;
    void LateUpdate() override;
};

}  // namespace game
