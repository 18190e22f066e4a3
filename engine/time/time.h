// Game time: scaled and unscaled clocks, the time scale, the fixed step and the frame cap.
// The scene advances it once per frame; everything else only reads it.
#pragma once

namespace eng {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static constexpr float fixedDeltaTime = 0.02f;
    static long frameCount() { return frameCount_; }
    // The frame-rate cap the main loop honours (0 means none).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the scene at the start of a frame.
    static void BeginFrame(float unscaledDt);
    static void Reset();

private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline long frameCount_ = 0;
    static inline int targetFrameRate_ = 0;
};

}  // namespace eng
