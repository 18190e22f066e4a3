#include "game/scene/ui_builder.h"

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/keyboard_aim.h"
#include "game/board/block_spawner.h"
#include "game/core/main_game_manager.h"
#include "game/scene/item_templates.h"
#include "game/scene/menus_builder.h"
#include "game/ui/game_over_panel.h"
#include "game/ui/main_game_screen.h"
#include "game/ui/pause_panel.h"
#include "game/ui/store_notice.h"
#include "game/ui/ui_manager.h"

namespace game {

void BuildInterface(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options) {
    if (!roots.canvas) roots.canvas = scene.CreateObject("Canvas");
    if (!roots.canvas->GetComponent<eng::Canvas>()) roots.canvas->AddComponent<eng::Canvas>();
    auto* ui = scene.CreateObject("UIManager", roots.canvas)->AddComponent<UIManager>();
    ui->skipStartUp = !options.start.empty();

    // Screens and panels, back to front: each builder registers what it makes.
    BuildMainGameScreen(*ui, roots.canvas);
    BuildPausePanel(*ui, roots.canvas, MainGameManager::instance);
    BuildGameOverPanel(*ui, roots.canvas);
    BuildMenus(*ui, roots.canvas, options);
    // Last, so that it lies over everything.
    BuildStoreNotice(roots.canvas);

    // What the boosters throw, drop and flash: the board's own pieces and effects.
    if (MainGameManager* controls = MainGameManager::instance) {
        controls->tntBomb = TntBombTemplate();
        if (BlockSpawner* board = BlockSpawner::instance) {
            controls->laze = board->itemLazeTemplates;
            if (board->bottomWall) controls->bottomBar = BuildFloorBar(board->bottomWall->gameObject());
        }
        if (eng::GameObject* flash = scene.Find("Thunder Light"))
            controls->thunderLight = flash->GetComponent<eng::Animator>();
    }

    // Desktop aiming from the keyboard and the wheel.
    if (BallLauncher* launcher = BallLauncher::instance) launcher->gameObject()->AddComponent<KeyboardAim>();
}

}  // namespace game
