// KeyboardAim: aiming from the keyboard and the mouse wheel on the desktop. While a shot can
// be aimed, the arrow keys (Left and Up turn the aim to the left, Right and Down to the right)
// and the wheel (away from the player: left) turn the aim line by half a degree per step, and
// Enter fires along it. A drag with the pointer takes over whenever it starts.
#pragma once
#include "engine/scene/component.h"

namespace game {

class BallLauncher;

class KeyboardAim : public eng::Component {
public:
    static constexpr float kStep = 0.5f;                 // degrees per key press or wheel step
    static constexpr float kMin = 5.f, kMax = 175.f;     // the aim stays above the floor
    static constexpr float kReach = 4.f;                 // how far ahead the aim point lies

    float angle = 90.f;  // degrees from the +x axis; 90 is straight up

    void Update() override;

private:
    bool aiming_ = false;  // this component started the launcher's drag
};

}  // namespace game
