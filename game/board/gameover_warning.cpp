/*
 * Drives the danger band from one phase clock in unscaled seconds. OnEnable restarts the clock
 * with a sound, and Update advances it, wraps it at the end of a pulse and turns it into the
 * band's alpha.
 */
#include "game/board/gameover_warning.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/core/look_settings.h"
#include "game/services/audio_manager.h"

namespace game {

void GameoverWarning::OnEnable() {
    phase_ = 0;
    OnWarningSound();
}

void GameoverWarning::Update() {
    phase_ += eng::Time::unscaledDeltaTime();
    if (pulseTime > 0 && phase_ >= pulseTime) {
        // The remainder is kept so that pulses do not drift: 1.03 s with a 1 s pulse goes on from
        // 0.03. A frame spanning several pulses sounds once.
        phase_ = std::fmod(phase_, pulseTime);
        OnWarningSound();
    }
    if (band) {
        // With reduced motion the band warns steadily instead of flashing.
        const float t = pulseTime > 0 ? phase_ / pulseTime : 0;
        // The cosine peaks at phase 0, so the band is strongest as the sound starts: alpha 0.8
        // there, 0.35 half a pulse later.
        band->color.a = LookSettings::ReducedMotion()
                            ? 0.6f
                            : 0.35f + 0.45f * (0.5f + 0.5f * std::cos(t * 6.2831853f));
    }
}

void GameoverWarning::OnWarningSound() {
    if (auto* audio = AudioManager::instance) AudioManager::PlayOneShot(audio->warningClip);
}

}  // namespace game
