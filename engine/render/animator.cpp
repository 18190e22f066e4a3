/*
 * Plays one clip at a time by passing its sample function a position from 0 to 1. Update() feeds
 * Step(), which enters the default state if there is none, fires at most one trigger transition,
 * advances the time, samples, and then reports clip ends. State changes all go through Enter(),
 * which restarts the time and clears the finished flag.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace eng {

void Animator::AddState(const std::string& name, AnimationClip clip) {
    states_[name] = std::move(clip);
    // The first state added becomes the default unless one was already named.
    if (default_.empty()) default_ = name;
}

void Animator::AddTransition(const std::string& from, const std::string& trigger,
                             const std::string& to) {
    transitions_.push_back({from, trigger, to});
}

void Animator::AddExitTransition(const std::string& from, const std::string& to) {
    exits_[from] = to;
}

void Animator::SetDefaultState(const std::string& name) { default_ = name; }

void Animator::Start() {
    if (current_.empty() && !default_.empty()) Enter(default_);
}

void Animator::Play(const std::string& state) {
    if (!states_.count(state)) {
        Log::Warn("Animator: no state \"" + state + "\"");
        return;
    }
    Enter(state);
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0;
    finished_ = false;
    auto& clip = states_[state];
    if (clip.sample) clip.sample(0);
}

void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 0;
    // The floor keeps the division defined for a clip of zero duration.
    float d = std::max(it->second.duration, 1e-6f);
    return std::clamp(time_ / d, 0.f, 1.f);
}

void Animator::ConsumeTriggers() {
    // The trigger set earliest is tried first, against transitions in the order they were added.
    // One that matches nothing is left in the list.
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        for (auto& t : transitions_) {
            if (t.trigger != triggers_[i] || !(t.from.empty() || t.from == current_)) continue;
            if (!states_.count(t.to)) continue;
            // Copied because the sample call in Enter() may add transitions and move the storage t
            // refers to.
            std::string to = t.to;
            triggers_.erase(triggers_.begin() + std::ptrdiff_t(i));
            Enter(to);
            return;  // one transition per step
        }
    }
}

void Animator::Step(float dt) {
    if (current_.empty()) {
        if (default_.empty()) return;
        Enter(default_);
    }
    ConsumeTriggers();
    if (finished_) return;  // a clip that played to its end holds: no lookup needed
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    AnimationClip& clip = it->second;
    float d = std::max(clip.duration, 1e-6f);
    // A negative speed or dt holds the clip still rather than running it backwards.
    time_ += std::max(0.f, dt * speed);
    if (time_ < d) {
        if (clip.sample) clip.sample(time_ / d);
        return;
    }
    // Copy what is needed: a handler may add states or play another one.
    std::string state = current_;
    if (clip.loop) {
        int cycles = 0;
        // With d = 0.5 and time_ = 1.2, two cycles are taken off, 0.2 remains, the clip is sampled
        // at 0.4 and onClipEnd is raised twice. The cap bounds the events of one step for very
        // short clips.
        while (time_ >= d && cycles < 1000) {
            time_ -= d;
            ++cycles;
        }
        if (clip.sample) clip.sample(time_ / d);
        for (int c = 0; c < cycles && current_ == state; ++c) onClipEnd.Invoke(state);
        return;
    }
    time_ = d;
    finished_ = true;
    if (clip.sample) clip.sample(1);
    onClipEnd.Invoke(state);
    // A handler that played this same state again has cleared finished_, so the replay stands and
    // the exit is not taken.
    if (current_ == state && finished_) {
        auto ex = exits_.find(state);
        if (ex != exits_.end() && states_.count(ex->second)) Enter(ex->second);
    }
}

void Animator::Update() { Step(unscaled ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace eng
