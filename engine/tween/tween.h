// Tween: a small copyable handle to one running tween (or delayed call) of the TweenSystem.
// The setters chain:
//
//   eng::Tweens::MoveY(t, 2.f, 0.25f).SetEase(eng::Ease::OutBack).OnComplete([] { ... });
//
// A handle outlives its tween safely: once the tween has completed or been killed (or its
// scene is gone) every call does nothing and IsActive() is false.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace eng {

class TweenSystem;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    Tween() = default;  // an empty handle, never active

    // The curve; out-quad unless set.
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting, counted in the tween's own time (scaled or not).
    // The start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // true: runs on unscaled time, so it goes on while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    // Plays loops times in all (-1: for ever), restarting or going back and forth.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Called after every step that changed the value, the last one included.
    Tween& OnUpdate(std::function<void()> fn);
    // Called once when the tween reaches its end (never when killed without completing).
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween. With complete, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    // False once the tween completed or was killed.
    bool IsActive() const;

private:
    friend class TweenSystem;
    Tween(std::uint64_t system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    TweenSystem* System() const;

    std::uint64_t system_ = 0;  // serial of the owning system, 0 for an empty handle
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
