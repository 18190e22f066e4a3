#pragma once
#include "game/scene/game_scene.h"

namespace game {
// Adds the interface of the game screen to the canvas: the classic top bar (score, best score,
// coins) above the field and the praise text in the middle of the field. Runs after the balls.
void BuildInterface(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);
}  // namespace game
