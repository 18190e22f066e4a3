#include "game/scene/core_builder.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/levels/level_manager.h"

namespace game {

void BuildCore(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    if (!roots.managers) roots.managers = scene.CreateObject("GameManager");
    roots.managers->AddComponent<GameCoreManager>();
    // Tuning values of the scene (the code defaults: ball speed 10, dot speed 5, panels 1 s).
    GameStatistic* stats = roots.managers->AddComponent<GameStatistic>();
    stats->startVelocity = 10.0f;
    stats->dotballSpeed = 5.0f;
    stats->timeUIAnimation = 1.0f;
    // The level catalogue (its button grid is given by the menus).
    roots.managers->AddComponent<LevelManager>();
}

}  // namespace game
