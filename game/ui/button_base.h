// ButtonBase: what every interface button of the game does besides its own action. A press
// marks the pointer as taken by the interface (so it is no aiming drag) and plays the click
// sound; a click runs `onClick`. A highlighted button pulses now and then through its
// animator's "Highlighted" trigger.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Animator;
class Button;
}  // namespace eng

namespace game {

class ButtonBase : public eng::Component {
public:
    bool ignoreSound = false;  // no click sound on press
    bool hightLigt = false;    // pulse from the first run on
    eng::Ref<eng::Animator> animator;  // this object's animator when left empty
    eng::Ref<eng::Button> button;      // this object's button when left empty
    eng::Hook<> onClick;               // the button's actions, set with the scene

    // Seconds before the first pulse; the pulses then repeat every pulseRate seconds.
    static constexpr float kFirstPulse = 1.f;
    static constexpr float kMinRate = 2.f, kMaxRate = 4.f;

    // Runs onClick (bound to the button's click).
    void OnCLick();
    // Starts the pulse: the first in a second, then every r seconds, r drawn once in [2, 4].
    // Starting it again restarts it with a new r.
    void DoHighLight();
    // The press handler: the interface takes the pointer, and the click sound plays.
    void OnPress();
    // The release handler: nothing to do.
    void OnRelease() {}

    float pulseRate() const { return pulseRate_; }
    bool isPulsing() const { return IsInvoking(kPulse); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr const char* kPulse = "HighLight";
    void Unbind();
    eng::Ref<eng::Button> bound_;
    eng::HookId clickId_ = 0, pressId_ = 0, releaseId_ = 0;
    float pulseRate_ = 0;
};

}  // namespace game
