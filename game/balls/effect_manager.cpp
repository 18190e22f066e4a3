/*
 * Plays a particle and runs a callback after an unscaled delay, reached through the static
 * instance.
 */
#include "game/balls/effect_manager.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/static_reset.h"
#include "engine/tween/tweens.h"

namespace game {

ENG_STATIC_RESET({ EffectManager::instance = nullptr; });

void EffectManager::Awake() { instance = this; }

void EffectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EffectManager::PlayParticle(eng::ParticleSystem* particle, float delayTime,
                                 std::function<void()> ActionOnDelayDone) {
    // Without a particle this stays empty, yet the delayed callback still runs.
    eng::ObjectRef obj;
    if (particle) {
        obj = eng::ObjectRef(particle->gameObject());
        if (!particle->gameObject()->activeSelf()) particle->gameObject()->SetActive(true);
        particle->Play();
    }
    eng::Tweens::DelayedCall(
        delayTime,
        [obj, done = std::move(ActionOnDelayDone)] {
            // The callback comes first and may end the scene, so the object is looked up only
            // afterwards, through its reference.
            if (done) done();
            if (eng::GameObject* go = obj.Get()) go->SetActive(false);
        },
        /*unscaled=*/true);
}

}  // namespace game
