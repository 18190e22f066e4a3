// The boosters that act through the board's items, in the whole game scene: the laser drop
// lands only on free cells, the TNT bomb blows the board, the thunder flash lets the booster be
// used again when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/item_laze.h"
#include "game/core/game_core_manager.h"
#include "game/core/main_game_manager.h"
#include "game/scene/item_showcase.h"
#include "tests/game/game_scene_rig.h"

using namespace game;

namespace {

// Each test gets its own rig, and so a scene and store of its own, and its body runs only once the
// showcase has come to play.
class BoosterItems : public ::testing::Test {
protected:
    game::testing::GameSceneRig rig;
    // One step is 1/60 s, so Frames(30) is half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.scene->Frame(game::testing::GameSceneRig::kFrame);
    }
    void SetUp() override {
        StartItemShowcase();
        Frames(2);
        ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
        ASSERT_TRUE(MainGameManager::instance);
    }
    // Counts listed bricks that are still active: a blown brick may stay in itemSpawned, so the
    // length of the list alone would not show it gone.
    static int LiveBricks() {
        int n = 0;
        for (auto& r : BlockSpawner::instance->itemSpawned)
            if (Item* it = r.Get(); it && dynamic_cast<Block*>(it) && it->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
};

// Compares x and y only, so a difference in depth cannot hide a laser lying on a piece.
bool Near(eng::Vec3 a, eng::Vec3 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

}  // namespace

TEST_F(BoosterItems, DroppedLasersLandOnFreeCellsOnly) {
    BlockSpawner* board = BlockSpawner::instance;
    // Taken once, before the first drop, so lasers from earlier rounds are not counted as pieces.
    std::vector<eng::Vec3> held;
    for (auto* list : {&board->itemSpawned, &board->allMetal})
        for (auto& r : *list)
            if (Item* it = r.Get(); it && it->gameObject()->activeInHierarchy())
                held.push_back(it->transform()->position());
    for (int round = 0; round < 4; ++round) {
        // Cleared by hand so that every round starts with the booster not in use.
        MainGameManager::isUsingLaze = false;
        const std::size_t before = board->onceTimeItem.size();
        MainGameManager::instance->OnLaze();
        ASSERT_EQ(board->onceTimeItem.size(), before + 4);
        Frames(40);  // they fly to their cells
        // The four new lasers sit at the end of the list, from index before on.
        for (std::size_t i = before; i < board->onceTimeItem.size(); ++i) {
            auto* laser = dynamic_cast<ItemLaze*>(board->onceTimeItem[i].Get());
            ASSERT_TRUE(laser);
            const eng::Vec3 at = laser->transform()->position();
            for (const eng::Vec3& p : held) EXPECT_FALSE(Near(at, p)) << "a laser landed on a piece";
        }
    }
}

TEST_F(BoosterItems, TntBombFliesToTheMiddleAndBlowsEveryBrick) {
    ASSERT_GT(LiveBricks(), 0);
    MainGameManager::instance->OnTNT();
    Frames(30);
    EXPECT_GT(LiveBricks(), 0) << "in flight";
    // 90 frames in all, 1.5 s after the call.
    Frames(60);
    EXPECT_EQ(LiveBricks(), 0);
}

TEST_F(BoosterItems, ThunderCanBeUsedAgainOnceItsFlashHasEnded) {
    MainGameManager::instance->OnThunder();
    EXPECT_TRUE(MainGameManager::isUsingThunder);
    // The flag must hold at 0.5 s and be down by 70 frames, about 1.17 s.
    Frames(30);
    EXPECT_TRUE(MainGameManager::isUsingThunder);
    Frames(40);
    EXPECT_FALSE(MainGameManager::isUsingThunder);
}
