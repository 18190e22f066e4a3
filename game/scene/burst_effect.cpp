/*
 * Adds a particle system to the object and sets it up as one burst that waits to be started.
 */
#include "game/scene/burst_effect.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"

namespace game {

eng::ParticleSystem* MakeBurst(eng::GameObject* go, int count, eng::Color start, eng::Color end,
                               eng::SpriteShape shape, float size, float speedMin, float speedMax,
                               float life, eng::Vec2 gravity, int order) {
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = count;
    ps->emissionRate = 0;
    ps->duration = life;
    ps->lifetime = life;
    ps->loop = false;
    ps->startColor = start;
    ps->endColor = end;
    ps->particleShape = shape;
    ps->startSize = size;
    // Particles shrink to nothing unless the caller overwrites endSize on the returned system, as
    // the TNT blast does for its flash and smoke.
    ps->endSize = 0;
    ps->startSpeedMin = speedMin;
    ps->startSpeedMax = speedMax;
    ps->gravity = gravity;
    ps->unscaled = true;
    ps->sortingOrder = order;
    return ps;
}

}  // namespace game
