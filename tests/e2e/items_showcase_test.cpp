// The item showcase through the driver: every item kind is on the board, a shot straight up
// fires the laser and the thunder, and the end of the turn takes the one-turn items away.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/e2e/game_process.h"

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

namespace {

std::map<std::string, int> ActiveKinds(const Json& state) {
    std::map<std::string, int> kinds;
    for (auto& p : state["board"]["pieces"])
        if (p["active"].get<bool>()) kinds[p["kind"].get<std::string>()] += 1;
    return kinds;
}

}  // namespace

TEST(ItemShowcase, EveryItemIsListedAndAShotFiresLaserAndThunderUntilTheTurnEnds) {
    TempDir data;
    GameProcess game({"--start", "showcase", "--seed", "5", "--data-dir", data.path()});
    ASSERT_TRUE(game.running());
    game.Step(5);
    Json s = game.State();
    ASSERT_EQ(s["gameState"], "PLAY") << s.dump();
    EXPECT_EQ(s["playeMode"], 1);
    auto kinds = ActiveKinds(s);
    for (const char* k : {"brick", "ball", "laser", "thunder", "blackHole", "spreadShooter",
                          "cannon", "metal", "rotateBar"})
        EXPECT_GT(kinds[k], 0) << k;
    EXPECT_EQ(kinds["laser"], 3);
    EXPECT_EQ(kinds["blackHole"], 2);

    // Straight up the middle: the laser of both rays, then (once the brick above it breaks)
    // the thunder.
    const float lx = s["launcherPosition"][0].get<float>(), ly = s["launcherPosition"][1].get<float>();
    auto pointer = [&](const char* phase, float y) {
        game.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", lx + 0.02f}, {"y", y}, {"space", "world"}});
        game.Step(1);
    };
    pointer("down", ly + 0.5f);
    pointer("move", ly + 3);
    pointer("up", ly + 3);
    bool laserFired = false, thunderFired = false;
    s = game.StepUntil(
        [&](const Json& st) {
            for (auto& p : st["board"]["pieces"]) {
                if (p["kind"] == "laser" && p["rayType"] == 2 && p["fired"].get<bool>()) laserFired = true;
                if (p["kind"] == "thunder" && p["fired"].get<bool>()) thunderFired = true;
            }
            return st["ableToLaunch"].get<bool>();
        },
        3000, 30);
    EXPECT_TRUE(laserFired);
    EXPECT_TRUE(thunderFired);
    ASSERT_TRUE(s["ableToLaunch"].get<bool>()) << "the turn ended";
    game.Step(30);  // the one-turn items shrink away
    kinds = ActiveKinds(game.State());
    for (const char* k : {"thunder", "blackHole", "spreadShooter", "cannon", "rotateBar"})
        EXPECT_EQ(kinds[k], 0) << k;
    EXPECT_EQ(kinds["metal"], 2);
}
