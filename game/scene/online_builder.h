// The online part of the scene: the backend client, its sync and score components, the
// leaderboard requests and the notice overlay's manager.
#pragma once
#include "game/scene/game_scene.h"

namespace game {

void BuildOnline(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);

}  // namespace game
