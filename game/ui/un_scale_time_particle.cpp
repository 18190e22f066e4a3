#include "game/ui/un_scale_time_particle.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace game {

void UnScaleTimeParticle::Awake() {
    if (!particleSystem) particleSystem = GetComponent<eng::ParticleSystem>();
}

void UnScaleTimeParticle::Update() {
    if (eng::Time::timeScale() >= kPausedScale) return;
    eng::ParticleSystem* root = particleSystem.Get();
    if (!root) return;
    systems_.clear();
    root->gameObject()->GetComponentsInChildren<eng::ParticleSystem>(systems_, false);
    const float dt = eng::Time::unscaledDeltaTime();
    for (eng::ParticleSystem* ps : systems_) {
        // One already on unscaled time runs by itself; stepping it here would double its pace.
        if (ps->unscaled || !ps->isActiveAndEnabled()) continue;
        ps->Simulate(dt);
    }
}

}  // namespace game
