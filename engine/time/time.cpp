#include "engine/time/time.h"

namespace eng {

void Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    // A very long frame (a breakpoint, a stalled window) must not tunnel balls.
    if (unscaledDt > 0.25f) unscaledDt = 0.25f;
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = 0;
}

}  // namespace eng
