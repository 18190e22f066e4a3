#pragma once
#include "game/scene/game_scene.h"

namespace game {
// Adds the interface to the canvas: the screen switchboard (UIManager), then every screen and
// panel through its own builder in game/ui, each of which registers itself with the switchboard.
// Runs after the balls.
void BuildInterface(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);
}  // namespace game
