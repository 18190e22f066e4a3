#pragma once
#include "game/scene/game_scene.h"

namespace game {
// Adds the board subsystem's objects and templates to the game scene.
void BuildBoard(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);
}  // namespace game
