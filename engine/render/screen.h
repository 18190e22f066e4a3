// Screen: the size of the picture the game sees, in pixels.
// The play area keeps a 9:16 portrait aspect at any window size: the window shows it as large
// as fits, centred, with bars on the remaining sides. Screen points are pixels of that play
// area with the origin at its bottom-left corner; Input reports the pointer in the same space.
#pragma once

namespace eng {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // x, y from the window's bottom-left corner
    bool operator==(const PixelRect&) const = default;
};

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kAspect = 9.f / 16.f;  // width / height of the play area
    // The smallest window the window back end allows (a quarter of the reference size per side
    // would make the text unreadable; a third keeps it legible).
    static constexpr int kMinWindowWidth = 180;
    static constexpr int kMinWindowHeight = 320;

    // Size of the play area (what the camera maps), in pixels.
    static int width() { return viewport_.w; }
    static int height() { return viewport_.h; }
    // Size of the whole window or offscreen surface.
    static int windowWidth() { return windowW_; }
    static int windowHeight() { return windowH_; }
    // Where the play area sits in the window.
    static PixelRect viewport() { return viewport_; }

    // The play area inside a window of this size: the largest centred rectangle of whole
    // 9-by-16-pixel steps (exactly 9:16), at least one step.
    static PixelRect FitViewport(int windowW, int windowH);
    // Set by the drawing back end whenever the output size changes; a size of 0 (a minimised
    // window) keeps the last one.
    static void SetWindowSize(int windowW, int windowH);
    // Window pixel (origin top-left, as the window system reports it) to a screen point.
    static void WindowToScreen(float wx, float wy, float& sx, float& sy);
    // A strip along the bottom of the window kept free of the play area (a banner, say), as a
    // share of the window's height from 0 to 0.5; the play area fits in what is left above it.
    static void SetBottomInset(float share);
    static float bottomInset() { return bottomInset_; }
    // The reserved strip in window pixels (from the bottom-left); empty without an inset.
    static PixelRect insetRect();
    static void Reset() {
        bottomInset_ = 0;
        SetWindowSize(kDefaultWidth, kDefaultHeight);
    }

private:
    static inline int windowW_ = kDefaultWidth, windowH_ = kDefaultHeight;
    static inline PixelRect viewport_{0, 0, kDefaultWidth, kDefaultHeight};
    static inline float bottomInset_ = 0;
    static int InsetPixels() { return static_cast<int>(windowH_ * bottomInset_ + 0.5f); }
};

}  // namespace eng
