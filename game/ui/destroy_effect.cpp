/*
 * Lifts its object by the same time step it adds to `time`, so seconds lived and units risen stay
 * equal, and destroys it at the limit.
 */
#include "game/ui/destroy_effect.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace game {

void DestroyEffect::Update() {
    if (destroyManual || gameObject()->destroyed()) return;
    const float dt = eng::Time::deltaTime();
    time += dt;
    eng::Vec3 p = transform()->position();
    p.y += dt;
    transform()->SetPosition(p);
    if (time >= kLife) scene()->Destroy(gameObject());
}

void DestroyEffect::DestroyEffectGame() { StartCoroutine(DestroyLater()); }

eng::Routine DestroyEffect::DestroyLater() {
    // Waits in real time, so a paused game does not delay the removal.
    co_await eng::WaitForSecondsRealtime(kManualDelay);
    scene()->Destroy(gameObject());
}

}  // namespace game
