#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/static_reset.h"

namespace eng {

ENG_STATIC_RESET({ Screen::Reset(); });

PixelRect Screen::FitViewport(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) return {0, 0, 0, 0};
    PixelRect r;
    if (float(windowW) / float(windowH) > kAspect) {
        r.h = windowH;
        r.w = std::max(1, int(std::lround(windowH * kAspect)));
    } else {
        r.w = windowW;
        r.h = std::max(1, int(std::lround(windowW / kAspect)));
    }
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

void Screen::SetWindowSize(int windowW, int windowH) {
    windowW_ = windowW;
    windowH_ = windowH;
    viewport_ = FitViewport(windowW, windowH);
}

void Screen::WindowToScreen(float wx, float wy, float& sx, float& sy) {
    sx = wx - float(viewport_.x);
    sy = float(windowH_) - wy - float(viewport_.y);
}

}  // namespace eng
