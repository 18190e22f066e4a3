// JustRotate: turns its object steadily about one of its own axes, in degrees per second of
// scaled time (so it stands still while the game is paused). The flat world shows turns about
// the view axis (Z); X and Y are kept as settings but do not show.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace game {

enum class RotateAxis { X = 0, Y = 1, Z = 2 };

class JustRotate : public eng::Component {
public:
    RotateAxis rotateAxis = RotateAxis::Z;
    bool canRotate = true;
    float speed = 10;  // degrees per second
    eng::Vec3 rotateDirection{};

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace game
