// Level games played through the driver, as an outside checker would: a level cleared (stars
// recorded, the next entry unlocked, the game over a second later) and a level lost.
#include <gtest/gtest.h>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// Reads one integer preference through the driver. In a fresh data folder the tests below expect 0
// from the unlock key of an entry that is still locked, and 1 once it is open.
int Pref(GameProcess& game, const std::string& key) {
    return game.Send({{"cmd", "prefs.get"}, {"key", key}})["int"].get<int>();
}

TEST(LevelGame, TheBotClearsTheFirstEntryStarsAndUnlockAreStoredAndTheGameEndsASecondLater) {
    TempDir data;
    GameProcess game({"--start", "level:0", "--autoplay", "--seed", "3", "--data-dir", data.path()});
    ASSERT_TRUE(game.running());
    game.Step(5);
    Json s = game.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_EQ(s["level"]["kind"], "special");
    EXPECT_GT(s["level"]["bricksLeft"].get<int>(), 0);
    // The full star bar equals the brick count at the start, so this has to be compared before a
    // brick breaks.
    EXPECT_EQ(s["level"]["starBar"]["max"], s["level"]["bricksLeft"]);
    EXPECT_EQ(Pref(game, "LevelUnlock1"), 0);

    double clearedAt = -1;
    // At most 4000 rounds of 5 steps, so a game that gets stuck fails the assertion below instead
    // of looping forever.
    for (int i = 0; i < 4000 && s["gameState"] != "GAMEOVER"; ++i) {
        game.Step(5);
        s = game.State();
        // The -1 sentinel lets only the first sighting of the clear be stored; later rounds leave
        // it alone.
        if (clearedAt < 0 && s["level"]["levelClear"].get<bool>()) clearedAt = s["unscaledTime"].get<double>();
    }
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    ASSERT_GE(clearedAt, 0) << "the level ended without being cleared";
    // Both moments are sampled every 5 steps, so the gap is not exact: 1.05 seconds passes, 1.2
    // does not.
    EXPECT_NEAR(s["unscaledTime"].get<double>() - clearedAt, 1.0, 0.15);
    EXPECT_EQ(s["level"]["bricksLeft"], 0);
    EXPECT_EQ(s["level"]["starsLit"], 3);
    EXPECT_EQ(Pref(game, "LevelStar0"), 3);
    EXPECT_EQ(Pref(game, "LevelUnlock1"), 1);
    EXPECT_EQ(Pref(game, "CurrentLevel"), 1);
}

TEST(LevelGame, ShotsCalledBackAtOnceLoseANormalLevelWhenItsBricksReachTheLine) {
    TempDir data;
    GameProcess game({"--start", "level:130", "--seed", "3", "--data-dir", data.path()});
    ASSERT_TRUE(game.running());
    game.Step(5);
    Json s = game.State();
    ASSERT_EQ(s["level"]["kind"], "normal");
    const int bricks = s["level"]["bricksLeft"].get<int>();
    // The state is refreshed only in the inner loop, so each turn aims from the state that ended
    // the one before.
    for (int turn = 0; turn < 30 && s["gameState"] == "PLAY"; ++turn) {
        // A shot called back at once with the skip button: the rows step down untouched.
        if (s["ableToLaunch"].get<bool>()) {
            const float lx = s["launcherPosition"][0].get<float>(), ly = s["launcherPosition"][1].get<float>();
            auto pointer = [&](const char* phase, float x, float y) {
                game.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}, {"space", "world"}});
                game.Step(1);
            };
            // The aim is nearly flat: 0.35 up over 3 across is about 7 degrees.
            pointer("down", lx + 0.3f, ly + 0.05f);
            pointer("move", lx + 3.f, ly + 0.35f);
            pointer("up", lx + 3.f, ly + 0.35f);
            game.Step(3);
            game.Send({{"cmd", "click"}, {"path", "Canvas/MainGame/ButtonMain/BottomReturn/SkipButton"}});
        }
        // The state may still say a launch is possible from before the shot, so that flag counts
        // only from i = 6, after 60 steps.
        for (int i = 0; i < 400 && s["gameState"] == "PLAY" && !(i > 5 && s["ableToLaunch"].get<bool>()); ++i) {
            game.Step(10);
            s = game.State();
        }
    }
    for (int i = 0; i < 60 && s["gameState"] != "GAMEOVER"; ++i) {
        game.Step(10);
        s = game.State();
    }
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    EXPECT_FALSE(s["level"]["levelClear"].get<bool>());
    EXPECT_GT(s["level"]["bricksLeft"].get<int>(), 0);
    // Fewer bricks are accepted too, since a stray hit does not matter here.
    EXPECT_LE(s["level"]["bricksLeft"].get<int>(), bricks);
    EXPECT_EQ(Pref(game, "LevelUnlock131"), 0);
}

}  // namespace
