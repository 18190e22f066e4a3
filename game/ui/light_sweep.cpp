/*
 * Runs a repeating timer, started on enable and cancelled on disable, that sets the animator's
 * trigger of the same name.
 */
#include "game/ui/light_sweep.h"

#include "engine/render/animator.h"
#include "game/core/look_settings.h"

namespace game {

namespace {
constexpr const char* kSweep = "LightSweep";
}

void LightSweep::Awake() {
    if (!animator) animator = GetComponent<eng::Animator>();
}

void LightSweep::OnEnable() {
    CancelInvoke(kSweep);
    // Read only on enable: a timer already running goes on when the setting changes.
    if (LookSettings::ReducedMotion()) return;  // no sweeping light
    InvokeRepeating(kSweep, delayTime, repeatRate, [this] {
        if (eng::Animator* a = animator.Get()) a->SetTrigger(kSweep);
    });
}

void LightSweep::OnDisable() { CancelInvoke(kSweep); }

}  // namespace game
