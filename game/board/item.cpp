/*
 * Gives board pieces their common hit reaction, their return to the pool and a helper that spawns
 * particle effects. Subclasses that override OnHitBall can call this version for the shared part.
 */
#include "game/board/item.h"

#include "engine/pool/pool.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void Item::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void Item::OnHitBall() {
    for (auto& fn : onHitEvent)
        if (fn) fn();
    // A callback may have switched the piece off, so its state is checked after the loop.
    if (gameObject()->activeInHierarchy() && animator) animator->Play("onBlockHit");
}

void Item::ReturnToPool() { eng::Pool::Recycle(gameObject()); }

eng::GameObject* Item::PlayEffect(const eng::Template& effect, eng::Vec3 position, float scale,
                                  const eng::Color* tint) {
    if (!IsSet(effect)) return nullptr;
    eng::GameObject* fx = eng::Pool::Spawn(effect, position);
    if (!fx) return nullptr;
    fx->transform()->SetLocalScale(scale);
    if (tint)
        if (auto* own = fx->GetComponent<eng::ParticleSystem>()) {
            // The tint fades out from alpha 1 to alpha 0; the alpha passed in the tint itself is
            // not used.
            own->startColor = {tint->r, tint->g, tint->b, 1};
            own->endColor = {tint->r, tint->g, tint->b, 0};
        }
    std::vector<eng::ParticleSystem*> systems;
    fx->GetComponentsInChildren<eng::ParticleSystem>(systems);
    for (auto* ps : systems) {
        // A pooled clone can still hold particles from its last use, so each system is cleared
        // before it plays.
        ps->Clear();
        ps->Play();
    }
    return fx;
}

}  // namespace game
