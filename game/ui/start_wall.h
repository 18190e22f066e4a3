// StartWall: puts four walls on the screen edges as the main camera sees them.
#pragma once
#include "engine/scene/component.h"

namespace eng {
class Transform;
}

namespace game {

class StartWall : public eng::Component {
public:
    eng::Transform* topWall = nullptr;
    eng::Transform* bottomWall = nullptr;
    eng::Transform* lefWall = nullptr;
    eng::Transform* rightWall = nullptr;

    void Start() override;
};

}  // namespace game
