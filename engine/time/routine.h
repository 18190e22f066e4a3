// Routines: C++20 coroutines owned by a component.
//
//   eng::Routine Blink() {
//       while (true) { Toggle(); co_await eng::WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the frame's routine phase
// (or after LateUpdate for EndOfFrame). It ends when its owner is switched off or destroyed.
#pragma once
#include <coroutine>
#include <functional>
#include <utility>

#include "engine/time/time.h"

namespace eng {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;             // Seconds: scaled time; Realtime: unscaled time
    std::function<bool()> ready;  // Until
    long frame = 0;               // the frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables. Each records what the routine waits for in its promise.
struct WaitBase {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = std::move(state);
        h.promise().wait.frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};
// Waits t seconds of scaled time (frozen while the time scale is 0).
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float t);
};
// Waits t seconds of unscaled time.
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float t);
};
// Resumes in the next frame's routine phase.
struct NextFrame : WaitBase {
    NextFrame() { state.kind = WaitKind::NextFrame; }
};
// Resumes after LateUpdate of this frame.
struct EndOfFrame : WaitBase {
    EndOfFrame() { state.kind = WaitKind::EndOfFrame; }
};
// Resumes in the first routine phase where pred() is true.
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> pred) {
        state.kind = WaitKind::Until;
        state.ready = std::move(pred);
    }
};

}  // namespace eng
