#include "game/scene/game_starter.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/core/classic_start.h"
#include "game/core/game_core_manager.h"

namespace game {

void GameStarter::Update() {
    if (++frames_ < 2) return;
    SetEnabled(false);
    if (mode == "classic") {
        ClassicStart::NewGame();
    } else if (mode == "100balls") {
        GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    } else if (!mode.empty()) {
        eng::Log::Line("start mode not available yet: " + mode);
    }
}

}  // namespace game
