/*
 * Copies the countdown's remaining time into a text, doing nothing while either is missing.
 */
#include "game/ui/count_down_label.h"

#include <cmath>
#include <string>

#include "engine/render/text_renderer.h"
#include "game/ui/count_down.h"

namespace game {

void CountDownLabel::Awake() {
    if (!text) text = GetComponent<eng::TextRenderer>();
}

void CountDownLabel::LateUpdate() {
    CountDown* cd = countDown.Get();
    eng::TextRenderer* t = text.Get();
    if (!cd || !t) return;
    // Rounds up, so 4.2 shows "5" and 0.3 still shows "1"; the last step may overshoot below zero,
    // which shows "0".
    int left = static_cast<int>(std::ceil(std::max(cd->timeCountDown, 0.f)));
    t->text = std::to_string(left);
}

}  // namespace game
