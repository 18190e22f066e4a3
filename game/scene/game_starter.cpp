/*
 * Starts the requested mode once, on the component's second update, and logs a line for a mode it
 * does not know.
 */
#include "game/scene/game_starter.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/board/classic_start.h"
#include "game/core/game_core_manager.h"
#include "game/levels/layout_parser.h"
#include "game/levels/level_manager.h"
#include "game/scene/item_showcase.h"

namespace game {

void GameStarter::Update() {
    if (++frames_ < 2) return;
    // Switched off before the mode starts, so later updates cannot start it again.
    SetEnabled(false);
    if (mode == "classic") {
        StartClassicGame();
    } else if (mode == "100balls") {
        GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    } else if (mode == "showcase") {
        StartItemShowcase();
    } else if (mode.rfind("level:", 0) == 0) {
        LevelManager* levels = LevelManager::instance;
        // For "level:12" the text after the six-character prefix is "12"; a missing manager or a
        // failed parse is only logged.
        const auto n = LayoutParser::Number(mode.substr(6));
        if (!levels || !n)
            eng::Log::Line("start mode " + mode + ": no such level");
        else
            levels->StartLevel(*n);
    } else if (!mode.empty()) {
        eng::Log::Line("start mode not available yet: " + mode);
    }
}

}  // namespace game
