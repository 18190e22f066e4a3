/*
 * Animates the ring from its age, which OnEnable resets together with scale and alpha, so a reused
 * object starts afresh.
 */
#include "game/scene/ring_wave.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace game {

void RingWave::OnEnable() {
    age_ = 0;
    if (ring) {
        ring->transform()->SetLocalScale(fromScale);
        ring->color.a = 1;
    }
}

void RingWave::Update() {
    if (!ring) return;
    age_ += eng::Time::unscaledDeltaTime();
    const float t = std::min(1.f, age_ / duration);
    // Growth is fast at first and then slows: halfway, t = 0.5 gives 0.75, so the default scale is
    // 1.55.
    const float eased = 1 - (1 - t) * (1 - t);
    ring->transform()->SetLocalScale(fromScale + (toScale - fromScale) * eased);
    ring->color.a = 1 - t;
}

}  // namespace game
