#include "game/scene/item_showcase.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/board/layout_items.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "engine/store/prefs.h"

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
    BlockSpawner* board = BlockSpawner::instance;
    if (!board) {
        eng::Log::Line("showcase: no board in the scene");
        return;
    }
    BallLauncher::ballLevelMode = kShowcaseBalls;
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    board->ClearAll();
    const float s = board->BlockScale(), pitch = s + board->Gap();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string token = kShowcase[r][c];
            if (token[0] != '1') continue;
            eng::Vec3 at = board->GetPosition(c);
            at.y -= r * pitch;
            const int k = r * 9 + c;
            eng::Prefs::SetInt(HashConst::Key(HashConst::LevelItemBoomType, k), token[2] - '0');
            Item* it = nullptr;
            if (token[3] == '0') {
                eng::GameObject* go = eng::Pool::Spawn(board->blockTemplate, at, board->transform());
                auto* block = go ? go->GetComponent<Block>() : nullptr;
                if (!block) continue;
                go->transform()->SetLocalScale(s);
                block->UpdateSprite(token[1] - '0');
                block->SetHits(std::stoi(token.substr(5)));
                block->id = k;
                block->UpdateBoomMarker();
                board->blockLevel.emplace_back(block);
                board->itemSpawned.emplace_back(block);
                it = block;
            } else {
                it = PlaceLayoutItem(*board, token[3], k, at, s, false);
            }
            if (!it) continue;
            it->id = k;
            it->blockLevelRow = r;
            it->blockLevelCol = c;
        }
    if (auto* launcher = BallLauncher::instance) {
        const float floorY = board->bottomWall ? board->bottomWall->position().y : 0.f;
        launcher->transform()->SetPosition({0, floorY + 0.15f, 0});
    }
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
}

}  // namespace game
