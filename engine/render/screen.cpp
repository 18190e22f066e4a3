#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/static_reset.h"

namespace eng {

ENG_STATIC_RESET({ Screen::Reset(); });

PixelRect Screen::FitViewport(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) return {0, 0, 0, 0};
    // Whole steps of 9 by 16 pixels: the play area is exactly 9:16 at every size, so the world
    // it shows (and every layout taken from it) never changes with the window. A window
    // smaller than one step still gets one.
    const int step = std::max(1, std::min(windowW / 9, windowH / 16));
    PixelRect r;
    r.w = 9 * step;
    r.h = 16 * step;
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

void Screen::SetWindowSize(int windowW, int windowH) {
    // A minimised window reports no size: the picture keeps its last one.
    if (windowW <= 0 || windowH <= 0) return;
    windowW_ = windowW;
    windowH_ = windowH;
    const int inset = InsetPixels();
    viewport_ = FitViewport(windowW, windowH - inset);
    viewport_.y += inset;
}

void Screen::SetBottomInset(float share) {
    share = std::clamp(share == share ? share : 0.f, 0.f, 0.5f);
    if (share == bottomInset_) return;
    bottomInset_ = share;
    SetWindowSize(windowW_, windowH_);
}

PixelRect Screen::insetRect() {
    const int inset = InsetPixels();
    if (inset <= 0) return {};
    return {0, 0, windowW_, inset};
}

void Screen::WindowToScreen(float wx, float wy, float& sx, float& sy) {
    sx = wx - float(viewport_.x);
    sy = float(windowH_) - wy - float(viewport_.y);
}

}  // namespace eng
