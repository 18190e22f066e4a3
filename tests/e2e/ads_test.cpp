// Ads played through the driver: free coins from the menu (skipped, then watched), a classic
// continue by video, and a level continue refused while the networks have nothing to show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// A settings file in the test's data folder.
std::string Config(const TempDir& dir, const std::string& json) {
    const std::string path = dir.path() + "/ads.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    return path;
}

// An answer that is not an object or has no ok field counts as a failure.
bool Ok(const Json& answer) { return answer.is_object() && answer.value("ok", false); }
Json Click(GameProcess& g, const std::string& path) { return g.Send({{"cmd", "click"}, {"path", path}}); }
void Advance(GameProcess& g, double s) { g.Send({{"cmd", "advance"}, {"seconds", s}}); }
// Null while no ad is on screen, otherwise an object that describes the ad.
Json Showing(GameProcess& g) { return g.State()["ads"]["showing"]; }

// Aims from the launcher towards (dx, dy) world units away and releases.
void Fire(GameProcess& g, float dx, float dy) {
    // Reads the launcher's position afresh for each shot, so the offsets stay relative to it. The
    // press starts a fifth of the way out and is then dragged to the full distance: Fire(g, 0.3f,
    // 3.f) presses 0.06 and 0.6 away and releases 0.3 and 3 away. The steps in between let the
    // game run after each pointer event.
    Json l = g.State()["launcherPosition"];
    const float x = l[0].get<float>(), y = l[1].get<float>();
    auto pointer = [&](const char* phase, float px, float py) {
        g.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", px}, {"y", py}, {"space", "world"}});
    };
    pointer("down", x + dx * 0.2f, y + dy * 0.2f);
    g.Step(1);
    pointer("move", x + dx, y + dy);
    g.Step(2);
    pointer("up", x + dx, y + dy);
    g.Step(1);
}

int ActiveBricks(const Json& s) {
    int n = 0;
    // Inactive bricks stay in the list of pieces, so the flag has to be tested as well as the
    // kind.
    for (const Json& p : s["board"]["pieces"])
        if (p["kind"] == "brick" && p["active"].get<bool>()) ++n;
    return n;
}

TEST(AdsPlay, FreeCoinsFromTheMenuPayTwentyForAWatchedVideoAndNothingForASkip) {
    TempDir dir;
    GameProcess g({"--data-dir", dir.path() + "/data",
                   "--config", Config(dir, R"({"ads.mode":"fill","ads.rewardedLength":15})")});
    ASSERT_TRUE(Ok(g.Send({{"cmd", "prefs.set"}, {"key", "Policy"}, {"int", 1}})));
    Advance(g, 3.5);
    Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
    Advance(g, 1.5);
    Click(g, "Canvas/DailyReward/RewardPanel/Main/Close");
    Advance(g, 0.5);
    Json s = g.State();
    ASSERT_EQ(s["screen"], "MainMenu");
    EXPECT_TRUE(s["ads"]["units"]["initialized"].get<bool>());
    EXPECT_TRUE(s["ads"]["placements"]["initialized"].get<bool>());
    // With no ad on screen, both driver actions must be refused; otherwise a reward could be
    // earned without a video.
    EXPECT_FALSE(Ok(g.Send({{"cmd", "ad"}, {"action", "finish"}}))) << "no ad is showing";
    EXPECT_FALSE(Ok(g.Send({{"cmd", "ad"}, {"action", "watch"}})));
    // The payout is checked against this balance, so the test does not depend on how many coins a
    // new player starts with.
    const int coins = s["coins"].get<int>();

    ASSERT_TRUE(Ok(Click(g, "Canvas/MainMenu/FreeCoins")));
    Advance(g, 2);
    Json ad = Showing(g);
    ASSERT_TRUE(ad.is_object());
    EXPECT_EQ(ad["kind"], "rewarded");
    EXPECT_EQ(ad["unit"], "rewardedVideo");
    // The reward's name mentions 30, but the amount paid is the 20 coins checked at the end.
    EXPECT_EQ(g.State()["ads"]["reward"], "Bonus30Star");
    EXPECT_FALSE(Ok(Click(g, "Canvas/MainMenu/FreeCoins"))) << "the ad covers the menu";
    ASSERT_TRUE(Ok(Click(g, "Canvas/AdPanel/CloseButton")));  // a skip
    g.Step(2);
    EXPECT_TRUE(Showing(g).is_null());
    // The skipped video leaves the balance as it was, so the later gain of 20 comes from the
    // second video alone.
    EXPECT_EQ(g.State()["coins"], coins);

    Advance(g, 1.5);  // the placement loads its next video
    ASSERT_TRUE(Ok(Click(g, "Canvas/MainMenu/FreeCoins")));
    // Finishing through the driver counts as watching to the end, unlike the close button used for
    // the skip above.
    ASSERT_TRUE(Ok(g.Send({{"cmd", "ad"}, {"action", "finish"}})));
    g.Step(2);
    EXPECT_EQ(g.State()["coins"], coins + 20);
}

TEST(AdsPlay, AWatchedVideoUnlocksTheTappedSkinInTheShopWithoutSelectingIt) {
    TempDir dir;
    GameProcess g({"--data-dir", dir.path() + "/data", "--config", Config(dir, R"({"ads.mode":"fill"})")});
    ASSERT_TRUE(Ok(g.Send({{"cmd", "prefs.set"}, {"key", "Policy"}, {"int", 1}})));
    Advance(g, 3.5);
    Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
    Advance(g, 1.5);
    Click(g, "Canvas/DailyReward/RewardPanel/Main/Close");
    Advance(g, 0.5);
    ASSERT_TRUE(Ok(Click(g, "Canvas/MainMenu/Shop")));
    Advance(g, 1);
    // The number in the cell's name is the one that comes back as BallId and in the BallUnlock4
    // key.
    const std::string cell = "Canvas/ShopMenu/Main/Balls/Scroll/Content/ShopButton 4";
    ASSERT_EQ(g.Send({{"cmd", "find"}, {"path", cell + "/Caption"}})["text"], "Ads To Unlock");
    // Remembered before the video, so the last check can show that unlocking a ball leaves the
    // selected one alone.
    const int selected = g.Send({{"cmd", "prefs.get"}, {"key", "CurrentBall"}})["int"].get<int>();
    ASSERT_TRUE(Ok(Click(g, cell)));
    Json s = g.State();
    EXPECT_EQ(s["ads"]["reward"], "AdsToUnlockBall");
    EXPECT_EQ(s["ads"]["BallId"], 4);
    ASSERT_TRUE(s["ads"]["showing"].is_object());
    ASSERT_TRUE(Ok(g.Send({{"cmd", "ad"}, {"action", "finish"}})));
    g.Step(2);
    EXPECT_EQ(g.Send({{"cmd", "prefs.get"}, {"key", "BallUnlock4"}})["int"], 1);
    EXPECT_EQ(g.Send({{"cmd", "find"}, {"path", cell + "/Caption"}})["text"], "Tap To Select") << "the shop is refreshed";
    EXPECT_EQ(g.Send({{"cmd", "prefs.get"}, {"key", "CurrentBall"}})["int"], selected);
}

TEST(AdsPlay, AClassicContinueByVideoRemovesThreeRowsAndPlayResumes) {
    TempDir dir;
    GameProcess g({"--start", "classic", "--autoplay", "--seed", "2", "--data-dir", dir.path() + "/data",
                   "--config", Config(dir, R"({"ads.mode":"fill"})")});
    // Autoplay with a fixed seed plays until the game is lost. The wait is bounded and may end
    // without a loss, so the state is asserted before anything relies on it.
    Json s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60 * 60 * 20, 30);
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    ASSERT_TRUE(s["ads"]["placements"]["rewardedVideoReady"].get<bool>());
    // Both counts are taken before the continue: the bricks must drop afterwards, and the rows
    // must grow once play resumes.
    const int bricks = ActiveBricks(s);
    const int rows = s["rowsSpawned"].get<int>();
    const std::string card = "Canvas/GameOverPanel/GameOverPanelClassic/Card/";
    ASSERT_TRUE(Ok(Click(g, card + "ContinoueGroup/ContinueVideoButton")));
    Json ad = Showing(g);
    ASSERT_TRUE(ad.is_object());
    EXPECT_EQ(g.State()["ads"]["reward"], "ContinuePlayClassic");
    ASSERT_TRUE(Ok(g.Send({{"cmd", "ad"}, {"action", "finish"}})));
    g.Step(5);
    s = g.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_LT(ActiveBricks(s), bricks) << "the lowest rows are gone";
    s = g.StepUntil([](const Json& j) { return j.value("ableToLaunch", false); }, 60 * 60);
    // Shoots only if no new row has come since the game was lost; autoplay may already have taken
    // a turn. The aim is steep, 0.3 across for 3 up, so the shot counts as a launch, unlike the
    // flat one in the next test.
    if (s["rowsSpawned"].get<int>() == rows) Fire(g, 0.3f, 3.f);
    // A further row shows that a whole turn was completed after the continue, not merely that the
    // state went back to PLAY.
    s = g.StepUntil([&](const Json& j) { return j["rowsSpawned"].get<int>() > rows; }, 60 * 60);
    EXPECT_GT(s["rowsSpawned"].get<int>(), rows) << "play goes on";
}

TEST(AdsPlay, WithNothingToShowALoadFailureIsNoticedAndALevelContinueIsRefused) {
    TempDir dir;
    GameProcess g({"--start", "level:1", "--seed", "3", "--data-dir", dir.path() + "/data",
                   "--config", Config(dir, R"({"ads.mode":"nofill"})")});
    Advance(g, 2.5);
    Json s = g.State();
    EXPECT_EQ(s["online"]["lastNotice"], "No Ads Availble");
    EXPECT_FALSE(s["ads"]["units"]["rewardedLoaded"].get<bool>());
    // Closes the load failure notice before play starts.
    ASSERT_TRUE(Ok(Click(g, "Canvas/SimpleLogin/Notice/Main/NoticeGroup/OK")));
    // Lost by skipping every turn until the rows reach the bottom.
    auto canLaunch = [](const Json& j) { return j.value("ableToLaunch", false); };
    // Forty turns is only an upper limit that keeps the loop from running forever; the assertion
    // after it checks that the game was really lost.
    for (int turn = 0; turn < 40 && s["gameState"] != "GAMEOVER"; ++turn) {
        Fire(g, 2.5f, 0.f);  // flat: skipped
        g.Step(5);
        g.Send({{"cmd", "key"}, {"key", "space"}});
        s = g.StepUntil([&](const Json& j) { return canLaunch(j) || j["gameState"] == "GAMEOVER"; }, 600);
        // The wait above can end as soon as a launch is possible, so this short extra wait gives a
        // loss from the same turn time to show before the next one starts.
        s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60, 10);
    }
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    const std::string card = "Canvas/GameOverPanel/GameOverPanelLevel/Card/";
    // The click itself succeeds because the button is still offered; the refusal shows as a notice
    // and in the absence of an ad.
    ASSERT_TRUE(Ok(Click(g, card + "CountDownScreen/ContinueVideoButton")));
    s = g.State();
    EXPECT_TRUE(s["ads"]["showing"].is_null());
    EXPECT_EQ(g.Send({{"cmd", "find"}, {"path", "Canvas/GameOverPanel/Notice/Card/Text"}})["text"],
              "Unfortunately, there are no ads available!!!");
    EXPECT_TRUE(s["countDown"]["running"].get<bool>()) << "the offer keeps running";
}

}  // namespace
