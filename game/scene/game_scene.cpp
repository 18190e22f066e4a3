#include "game/scene/game_scene.h"

#include "engine/scene/scene.h"
#include "game/scene/balls_builder.h"
#include "game/scene/board_builder.h"
#include "game/scene/core_builder.h"

namespace game {

GameSceneRoots BuildGameScene(eng::Scene& scene, const GameSceneOptions& options) {
    GameSceneRoots roots;
    roots.managers = scene.CreateObject("GameManager");
    roots.field = scene.CreateObject("Field");
    roots.canvas = scene.CreateObject("Canvas");
    BuildCore(scene, roots, options);
    BuildBoard(scene, roots, options);
    BuildBalls(scene, roots, options);
    return roots;
}

}  // namespace game
