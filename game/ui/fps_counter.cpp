/*
 * Counts frames until the span is full, writes the rate and starts a new span; enabling it starts
 * afresh too.
 */
#include "game/ui/fps_counter.h"

#include <cmath>
#include <string>

#include "engine/render/text_renderer.h"
#include "engine/time/time.h"

namespace game {

void FpsCounter::Awake() {
    if (!text) text = GetComponent<eng::TextRenderer>();
}

void FpsCounter::OnEnable() {
    elapsed_ = 0;
    frames_ = 0;
    if (eng::TextRenderer* t = text.Get()) t->text = "FPS --";
}

void FpsCounter::Update() {
    elapsed_ += eng::Time::unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < kSpan) return;
    // 30 frames in 0.5 s show "FPS 60". The check above keeps the divisor at `kSpan` or more.
    if (eng::TextRenderer* t = text.Get())
        t->text = "FPS " + std::to_string(static_cast<int>(std::lround(frames_ / elapsed_)));
    elapsed_ = 0;
    frames_ = 0;
}

}  // namespace game
