#include "game/scene/item_showcase.h"

#include <string>
#include <vector>

#include "game/core/game_core_manager.h"
#include "game/levels/level_manager.h"

namespace game {

namespace {
// Cell tokens as a layout writes them: occupied, shape, boom kind, item type, "-" hits.
constexpr const char* kShowcase[9][9] = {
    {"1000-12", "1000-18", "1000-24", "1030-9", "1000-30", "1000-9", "1000-24", "1000-18", "1000-12"},
    {"1100-8", "1000-14", "1000-20", "1000-26", "1000-20", "1000-26", "1000-20", "1000-14", "1200-8"},
    {"0000-0", "1002-1", "1000-10", "0000-0", "100c-1", "0000-0", "1000-10", "1003-1", "0000-0"},
    {"1000-6", "1000-6", "1300-9", "1010-7", "1000-16", "1020-7", "1400-9", "1000-6", "1000-6"},
    {"1007-1", "0000-0", "100b-1", "1005-1", "0000-0", "1006-1", "100b-1", "0000-0", "1008-1"},
    {"0000-0", "1000-5", "0000-0", "0000-0", "1004-1", "0000-0", "0000-0", "1000-5", "0000-0"},
    {"1009-1", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "100a-1"},
    {"0000-0", "0000-0", "0000-0", "1001-1", "0000-0", "1001-1", "0000-0", "0000-0", "0000-0"},
    {"0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0", "0000-0"},
};
constexpr int kShowcaseBalls = 25;
// The cannon and the spread shooter have clear lines of fire: a ball sent into metal or a
// rotating bar comes straight back into them, again and again.
}  // namespace

void StartItemShowcase() {
    // Laid out as a level resource and built by the board's own level builder.
    std::vector<std::string> tokens;
    for (const auto& row : kShowcase)
        for (const char* cell : row) tokens.emplace_back(cell);
    tokens.push_back(std::to_string(kShowcaseBalls));
    tokens.push_back("0");  // no bonus rows
    LevelManager::mainLevel = tokens;
    LevelManager::levelLoaded = tokens;
    LevelManager::isSpecialLevel = false;
    LevelManager::isContainBoss = false;
    LevelManager::SetlevelClear(false);
    if (GameCoreManager::GAMESTATE() == GameState::INIT_LEVEL)
        GameCoreManager::SetGAMESTATE(GameState::IDLE);
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
}

}  // namespace game
