// Animator: named states, each playing a clip written in code, with trigger transitions and an
// event at the end of each clip cycle.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace eng {

struct AnimationClip {
    float duration = 1;  // seconds
    std::function<void(float t)> sample;  // t: 0..1 through the clip
    bool loop = false;
};

class Animator : public Component {
public:
    float speed = 1;
    bool unscaled = false;  // runs on unscaled time
    // Raised with the state's name each time its clip reaches its end (every cycle of a loop).
    Hook<std::string> onClipEnd;

    void AddState(const std::string& name, AnimationClip clip);
    // On `trigger` in state `from` go to `to`; an empty `from` means any state.
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
    // When the clip of `from` ends (a clip that does not loop), go to `to`.
    void AddExitTransition(const std::string& from, const std::string& to);
    // The state entered first; the animator starts there when it first runs.
    void SetDefaultState(const std::string& name);

    // Enters a state from its start at once (samples t = 0). Unknown states are logged.
    void Play(const std::string& state);
    // Sets a trigger; a matching transition from the current state fires in the next Update.
    // A trigger that matches nothing stays set until it does or is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasState(const std::string& name) const { return states_.count(name) != 0; }

    const std::string& currentState() const { return current_; }
    // Seconds into the current cycle divided by the clip's duration.
    float normalizedTime() const;
    // Advances the current clip (Update does this with the frame time).
    void Step(float dt);

    void Start() override;
    void Update() override;

private:
    struct Transition {
        std::string from, trigger, to;
    };
    void Enter(const std::string& state);
    void ConsumeTriggers();
    std::map<std::string, AnimationClip> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, std::string> exits_;
    std::vector<std::string> triggers_;
    std::string default_, current_;
    float time_ = 0;
    bool finished_ = false;
};

}  // namespace eng
