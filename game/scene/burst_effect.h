// A one-shot burst of particles in unscaled time: the shards of a break, the sparks of a blast,
// the flash and smoke of the items.
#pragma once
#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

eng::ParticleSystem* MakeBurst(eng::GameObject* go, int count, eng::Color start, eng::Color end,
                               eng::SpriteShape shape, float size, float speedMin, float speedMax,
                               float life, eng::Vec2 gravity, int order);

}  // namespace game
