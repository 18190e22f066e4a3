// The game's part of the driver's state and the autoplay summary, over the whole game scene.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/game_object.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/core/game_core_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/game_scene_rig.h"

namespace game {
namespace {

using testing::GameSceneRig;

// Rows whose pieces are broken and handed back to the pool turn after turn: the board's list
// names the same clones again and again, the state lists each piece once.
TEST(StateReport, EachPieceIsListedOnceThoughItsCloneIsReused) {
    GameSceneRig rig;
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    BlockSpawner* board = BlockSpawner::instance;
    ASSERT_NE(board, nullptr);
    for (int turn = 0; turn < 8; ++turn) {
        // Break every other live piece, then the next row comes (from the pool where it can).
        int k = 0;
        for (auto& ref : board->itemSpawned)
            if (Item* it = ref.Get(); it && it->gameObject()->activeSelf() && k++ % 2 == 0)
                it->ReturnToPool();
        board->ClassicModeProces();
        rig.scene->Frame(GameSceneRig::kFrame);
    }
    std::set<Item*> distinct;
    int live = 0;
    for (auto& ref : board->itemSpawned)
        if (Item* it = ref.Get(); it && distinct.insert(it).second && it->gameObject()->activeInHierarchy())
            ++live;
    ASSERT_LT(distinct.size(), board->itemSpawned.size()) << "the fixture reuses no clone";

    nlohmann::ordered_json state;
    DescribeGameState(state);
    const auto& pieces = state["board"]["pieces"];
    std::set<int> ids;
    int active = 0;
    for (const auto& p : pieces) {
        EXPECT_TRUE(ids.insert(p["id"].get<int>()).second) << "listed twice: " << p.dump();
        active += p["active"].get<bool>();
    }
    EXPECT_EQ(pieces.size(), distinct.size());
    EXPECT_EQ(active, live);
    EXPECT_EQ(AutoplaySummary()["piecesOnBoard"], live);
    EXPECT_EQ(state["look"], (nlohmann::ordered_json{{"colorBlindPalette", false}, {"reducedMotion", false}}));
}

}  // namespace
}  // namespace game
