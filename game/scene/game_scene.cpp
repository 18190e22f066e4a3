/*
 * Puts together the game scene: it creates the camera and the three root objects, then hands the
 * roots to the subsystem builders in a fixed order and returns them.
 */
#include "game/scene/game_scene.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "game/scene/ads_builder.h"
#include "game/scene/balls_builder.h"
#include "game/scene/board_builder.h"
#include "game/scene/core_builder.h"
#include "game/scene/online_builder.h"
#include "game/scene/game_starter.h"
#include "game/scene/ui_builder.h"
#include "game/services/audio_manager.h"

namespace game {

GameSceneRoots BuildGameScene(eng::Scene& scene, const GameSceneOptions& options) {
    GameSceneRoots roots;
    scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    // The roots exist before the builders run, so BuildCore finds managers set and does not create
    // a second GameManager.
    roots.managers = scene.CreateObject("GameManager");
    roots.field = scene.CreateObject("Field");
    roots.canvas = scene.CreateObject("Canvas");
    BuildCore(scene, roots, options);
    BuildOnline(scene, roots, options);
    AudioManager::Create(roots.managers);
    BuildBoard(scene, roots, options);
    BuildBalls(scene, roots, options);
    BuildInterface(scene, roots, options);
    BuildAds(scene, roots, options);
    // Without a start mode no starter is added.
    if (!options.start.empty())
        scene.CreateObject("GameStarter")->AddComponent<GameStarter>()->mode = options.start;
    return roots;
}

}  // namespace game
