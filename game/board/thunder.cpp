#include "game/board/thunder.h"

#include "game/core/main_game_manager.h"

namespace game {

void Thunder::ThunderDone() { MainGameManager::isUsingThunder = false; }

}  // namespace game
