#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "game/scene/game_scene.h"

namespace game {
// Adds the balls subsystem's objects and templates to the game scene: the launcher with its
// aiming lines, ghost ball, arrow, count label, particle and tutorial hint; the floor (solid
// for balls, a trigger for tokens); the ball, marker, token and "+n" label templates; the
// level-clear celebration. Runs after the board is built (it reads the floor and the walls).
void BuildBalls(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);

// The ball skins, indexed by the selected skin (GameStatistic::CurrentBall).
std::vector<eng::Sprite> BallSkinSprites();
}  // namespace game
