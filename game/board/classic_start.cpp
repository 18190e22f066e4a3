#include "game/board/classic_start.h"

#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"

namespace game {

void StartClassicGame() {
    if (GameCoreManager* core = GameCoreManager::instance) core->ResetData();
    GameStatistic::SetClassicScore(-GameStatistic::CurrentClassicScore());
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
}

}  // namespace game
