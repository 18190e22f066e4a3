#pragma once
#include "game/scene/game_scene.h"

namespace game {
// Adds the core subsystem's objects and templates to the game scene.
void BuildCore(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);
}  // namespace game
