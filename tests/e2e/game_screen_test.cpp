// The game screen played through the driver: skip, boosters, pause, the game-over panel and its
// continue, the result panels of the three modes, and the sound switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// Strings in one file are initialised in the order they are defined, so kBar must stay above the
// paths built from it.
const std::string kBar = "Canvas/MainGame/ButtonMain/";
const std::string kSkip = kBar + "BottomReturn/SkipButton";
const std::string kPause = kBar + "PauseButton";
const std::string kPauseCard = "Canvas/PauseMenu/Card/";
const std::string kClassicCard = "Canvas/GameOverPanel/GameOverPanelClassic/Card/";
const std::string kLevelCard = "Canvas/GameOverPanel/GameOverPanelLevel/Card/";
const std::string k100Card = "Canvas/GameOverPanel/GameOverPanel100ball/Card/";

// Null from a program that has gone, or an answer without the key, counts as not ready, so waits
// end at their frame limit instead of throwing.
bool CanLaunch(const Json& s) { return s.is_object() && s.value("ableToLaunch", false); }
float X(const Json& v) { return v[0].get<float>(); }
float Y(const Json& v) { return v[1].get<float>(); }

// An "ok" answer means only that the control was clicked. A booster or continue the game refuses
// still answers ok, so tests must look at the state for the effect.
Json Click(GameProcess& g, const std::string& path) {
    return g.Send({{"cmd", "click"}, {"path", path}});
}
Json Find(GameProcess& g, const std::string& path) { return g.Send({{"cmd", "find"}, {"path", path}}); }
// Writes straight into the running game's store and does not check the answer. The key "Star" is
// the balance that the state reports as "coins".
void SetInt(GameProcess& g, const std::string& key, int v) {
    g.Send({{"cmd", "prefs.set"}, {"key", key}, {"int", v}});
}
// An answer without "int" makes get throw, so a missing value fails the test instead of passing
// for 0.
int GetInt(GameProcess& g, const std::string& key) {
    return g.Send({{"cmd", "prefs.get"}, {"key", key}})["int"].get<int>();
}
// Plays no frame itself, so several presses can be gathered into one frame; the caller steps when
// they should take effect.
void Key(GameProcess& g, const char* key) { g.Send({{"cmd", "key"}, {"key", key}}); }

// Aims from the launcher towards (dx, dy) world units away and releases.
void Fire(GameProcess& g, float dx, float dy) {
    // The aim is relative to the current launch point, which moves between turns, so the state is
    // read for each shot.
    Json s = g.State();
    float lx = X(s["launcherPosition"]), ly = Y(s["launcherPosition"]);
    auto pointer = [&](const char* phase, float x, float y) {
        g.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}, {"space", "world"}});
    };
    // For (2.5, 0) the press is at lx + 0.5 and the release at lx + 2.5, both level with the
    // launcher. The frames between the phases make it a drag and not a single jump.
    pointer("down", lx + dx * 0.2f, ly + dy * 0.2f);
    g.Step(1);
    pointer("move", lx + dx, ly + dy);
    g.Step(2);
    pointer("up", lx + dx, ly + dy);
    g.Step(1);
}

// Fires straight up, skips, and waits for the next turn.
void PlayATurn(GameProcess& g) {
    Fire(g, 0.2f, 3.f);
    // The skip button shows only while balls are in flight, so some frames must pass between the
    // shot and the click.
    g.Step(10);
    Click(g, kSkip);
    // Neither the click nor this wait is checked here; a turn that did not end shows up in the
    // caller's own checks.
    g.StepUntil(CanLaunch, 600);
    g.Step(40);  // the row step
}

// A button under an open panel is still listed but marked covered, so true means the player could
// press it now. An unknown path gives false.
bool HasButton(const Json& s, const std::string& path) {
    for (auto& b : s["buttons"])
        if (b["path"] == path && !b["covered"].get<bool>()) return true;
    return false;
}

// Broken bricks can stay in the list as inactive, and other kinds of piece share it, so both are
// filtered out.
int ActiveBricks(const Json& s) {
    int n = 0;
    for (auto& p : s["board"]["pieces"])
        if (p["kind"] == "brick" && p["active"].get<bool>()) ++n;
    return n;
}
// The total falls even when a hit breaks nothing: bricks of 3 and 5 give 8, and after one hit 7.
// Counting bricks would miss that.
int BrickHits(const Json& s) {
    int n = 0;
    for (auto& p : s["board"]["pieces"])
        if (p["kind"] == "brick" && p["active"].get<bool>()) n += p["hits"].get<int>();
    return n;
}

TEST(GameScreen, AFlatShotIsSkippedAndTheTurnEnds) {
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
    g.Step(30);
    Json s = g.State();
    EXPECT_FALSE(s["skipVisible"].get<bool>()) << "no skip between turns";
    EXPECT_EQ(s["rowsSpawned"], 1);

    // With dy = 0 the ball neither climbs to the bricks nor comes back to the floor, so only the
    // skip can end this turn.
    Fire(g, 2.5f, 0.f);  // level with the launcher: it bounces from wall to wall for ever
    g.Step(300);
    s = g.State();
    ASSERT_FALSE(CanLaunch(s)) << "the flat ball is still flying";
    EXPECT_TRUE(s["skipVisible"].get<bool>());
    EXPECT_TRUE(HasButton(s, kSkip));

    Key(g, "space");  // Space presses the skip button
    s = g.StepUntil(CanLaunch, 600);
    ASSERT_TRUE(CanLaunch(s)) << "the turn ended";
    // The launcher can be ready before the next row is counted, so the row is waited for
    // separately.
    s = g.StepUntil([](const Json& j) { return j["rowsSpawned"] == 2; }, 120);
    EXPECT_EQ(s["rowsSpawned"], 2) << "the next row came";
    EXPECT_FALSE(s["skipVisible"].get<bool>());
    for (auto& b : s["launcher"]["balls"]) EXPECT_FALSE(b["active"].get<bool>()) << "every ball recalled";
}

TEST(GameScreen, KeysAimAndFire) {
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
    g.Step(30);
    for (int i = 0; i < 20; ++i) Key(g, "left");  // 20 presses in one frame: 10 degrees
    g.Step(1);
    // One wheel notch turns the aim half a degree to the right, in a frame of its own after the
    // key presses.
    Key(g, "wheeldown");
    g.Step(1);
    Key(g, "enter");
    // Long enough for the ball to leave, yet short: a bounce would change the velocity and the
    // angle with it.
    g.Step(12);
    Json s = g.State();
    ASSERT_FALSE(CanLaunch(s)) << "Enter fired";
    Json ball = s["launcher"]["balls"][0];
    float vx = X(ball["velocity"]), vy = Y(ball["velocity"]);
    // atan2 measures from the positive x axis, so straight up is 90 and turning left adds: 90 + 10
    // - 0.5 = 99.5. The tolerance of 0.2 is below the half-degree step, so one lost press or notch
    // fails the test.
    float deg = std::atan2(vy, vx) * 180.f / 3.14159265f;
    EXPECT_NEAR(deg, 99.5f, 0.2f) << "straight up, 10 degrees left, half a degree back right";
}

// Each booster: once from the stock, once for its coins, then refused without enough coins.
struct Booster {
    // The last part of the button's path under BottomItem.
    const char* button;
    // Serves both as the key in the store and as the name in the state's "boosters".
    const char* stock;
    int price;
    // Compares the state before the click with the one `settle` frames later. A plain function
    // pointer is enough because the lambdas in the table capture nothing.
    bool (*worked)(const Json& before, const Json& after);
    int settle;  // frames for the effect to show
};

// TNT requires bricks before the click, or an empty board would pass for a blast. Laze and Bar
// look only at the later state, so the turn played between uses must have cleared their effect;
// otherwise a refused click would seem to work.
const Booster kBoosters[] = {
    {"TntButton", "TNT", 200,
     [](const Json& b, const Json& a) { return ActiveBricks(b) > 0 && ActiveBricks(a) == 0; }, 150},
    {"LazeButton", "Laze", 100, [](const Json&, const Json& a) { return a["onceTimeItems"] == 4; }, 40},
    {"ThunderButton", "Thunder", 100, [](const Json& b, const Json& a) { return BrickHits(a) < BrickHits(b); },
     90},
    {"Add100Button", "_100", 100,
     [](const Json& b, const Json& a) {
         // Relative to the count before, because the balls may have grown in number by the second
         // use: 1 becomes 101, then whatever is there gains 100 again.
         return a["launcher"]["ballCount"].get<int>() == b["launcher"]["ballCount"].get<int>() + 100;
     },
     2},
    {"BarButton", "Bar", 100,
     [](const Json&, const Json& a) { return a["boosterFlags"]["isBottomBarActive"].get<bool>(); }, 20},
};

// Carries no state of its own; GoogleTest runs the body once per table entry, each time with a new
// data folder and process.
class BoosterTest : public ::testing::TestWithParam<Booster> {};

// Three clicks with a turn between them. For TNT, priced 200, the coins go 240, 240 (stock used),
// 40 (coins used), then are set to 199 and stay there.
TEST_P(BoosterTest, ComesFromStockThenCoinsAndIsRefusedWithoutCoins) {
    const Booster& b = GetParam();
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "7", "--data-dir", data.path()});
    g.Step(30);
    // Read before SetInt replaces the stock, since the gift would be lost after that.
    EXPECT_EQ(g.State()["boosters"][b.stock], 10) << "the first-run gift";
    const std::string path = kBar + "BottomItem/" + b.button;
    SetInt(g, b.stock, 1);
    // The 40 coins on top tell a payment of the exact price apart from a balance that was simply
    // emptied.
    SetInt(g, "Star", b.price + 40);

    Json before = g.State();
    ASSERT_TRUE(Click(g, path)["ok"].get<bool>());
    g.Step(b.settle);
    Json after = g.State();
    EXPECT_EQ(after["boosters"][b.stock], 0) << "paid from the stock";
    EXPECT_EQ(after["coins"], b.price + 40);
    EXPECT_TRUE(b.worked(before, after)) << after.dump();
    EXPECT_TRUE(Find(g, path + "/Price")["active"].get<bool>()) << "the empty stock shows the coin price";

    // The turn brings a new row and lets the effects of the first use end. After TNT the board is
    // empty, and a second blast would have nothing to show.
    PlayATurn(g);
    // Taken again because the turn changed the bricks and perhaps the ball count; the old copy
    // would credit those changes to the booster.
    before = g.State();
    ASSERT_TRUE(Click(g, path)["ok"].get<bool>());
    g.Step(b.settle);
    after = g.State();
    EXPECT_EQ(after["coins"], 40) << "paid with coins";
    EXPECT_EQ(after["boosters"][b.stock], 0);
    EXPECT_TRUE(b.worked(before, after)) << after.dump();

    PlayATurn(g);
    // `stock` is a char pointer, so it is wrapped in a std::string to compare the text and not the
    // addresses.
    if (std::string(b.stock) == "Thunder") {
        // A thunder that fired is free again once its flash ended.
        EXPECT_FALSE(g.State()["boosterFlags"]["isUsingThunder"].get<bool>());
    }
    // One coin short of the price, the closest balance that must still be refused.
    SetInt(g, "Star", b.price - 1);
    before = g.State();
    ASSERT_TRUE(Click(g, path)["ok"].get<bool>());
    g.Step(b.settle);
    after = g.State();
    EXPECT_EQ(after["coins"], b.price - 1) << "refused: nothing paid";
    // Stricter than `worked`, which only rejects the value 4: a refused laser must leave exactly
    // 0.
    if (std::string(b.stock) == "Laze") EXPECT_EQ(after["onceTimeItems"], 0) << "refused: no laser";
    else EXPECT_FALSE(b.worked(before, after)) << "refused: no effect";
}

INSTANTIATE_TEST_SUITE_P(GameScreen, BoosterTest, ::testing::ValuesIn(kBoosters),
                         [](const ::testing::TestParamInfo<Booster>& info) {
                             // The suffix becomes part of the test name, where GoogleTest advises
                             // against underscores, so "_100" is shown as "Hundred".
                             return std::string(info.param.stock == std::string("_100") ? "Hundred" : info.param.stock);
                         });

// Loses the game quickly: every turn a flat shot that breaks nothing is skipped, so the rows
// pile up until one reaches the bottom line.
Json SkipUntilGameOver(GameProcess& g) {
    Json s = g.State();
    // The cap of 40 turns keeps a game that does not end from looping for ever, so callers must
    // check gameState themselves. A game already over is returned at once.
    for (int turn = 0; turn < 40 && s["gameState"] != "GAMEOVER"; ++turn) {
        Fire(g, 2.5f, 0.f);
        g.Step(5);
        Key(g, "space");
        // The last turn may end the game without making the launcher ready again, so either
        // outcome stops the wait.
        s = g.StepUntil([](const Json& j) { return CanLaunch(j) || j["gameState"] == "GAMEOVER"; }, 600);
        // A row can reach the bottom after the launcher is ready. On an ordinary turn the full 60
        // frames pass here, which gives the row step time to finish before the next shot.
        s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60, 10);
    }
    return s;
}

TEST(GameScreen, AClassicContinueFor100CoinsRemovesThreeRowsAndPlayResumes) {
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "2", "--data-dir", data.path()});
    g.Step(30);
    Json s = SkipUntilGameOver(g);
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    EXPECT_EQ(s["panel"], "GameOverPanel");
    ASSERT_TRUE(s["countDown"].is_object());
    EXPECT_TRUE(s["countDown"]["running"].get<bool>());
    EXPECT_TRUE(HasButton(s, kClassicCard + "ContinoueGroup/ContinueCoinsButton"));
    // Exactly the price, so a balance of 0 afterwards shows one full payment.
    SetInt(g, "Star", 100);
    const int bricks = ActiveBricks(s);
    const int rows = s["rowsSpawned"].get<int>();

    ASSERT_TRUE(Click(g, kClassicCard + "ContinoueGroup/ContinueCoinsButton")["ok"].get<bool>());
    g.Step(5);
    s = g.State();
    EXPECT_EQ(s["coins"], 0);
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_EQ(s["panel"], "");
    EXPECT_LT(ActiveBricks(s), bricks) << "the lowest rows are gone";
    s = g.StepUntil(CanLaunch, 60 * 60);
    // The next row may come without a shot once play resumes; a ball is fired only when it has not
    // come yet, and the wait below covers both cases.
    if (s["rowsSpawned"].get<int>() == rows) Fire(g, 0.3f, 3.f);
    s = g.StepUntil([&](const Json& j) { return j["rowsSpawned"].get<int>() > rows; }, 60 * 60);
    EXPECT_GT(s["rowsSpawned"].get<int>(), rows) << "play goes on";
}

TEST(GameScreen, With99CoinsTheContinueDoesNothingAndTheCountdownRunsOutToTheFinalPanel) {
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "2", "--data-dir", data.path()});
    g.Step(30);
    Json s = SkipUntilGameOver(g);
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    SetInt(g, "Star", 99);
    // Kept from before the click. No Step follows, so the lower value below also shows that
    // clicking lets time pass on the countdown.
    const float left = s["countDown"]["value"].get<float>();
    ASSERT_TRUE(Click(g, kClassicCard + "ContinoueGroup/ContinueCoinsButton")["ok"].get<bool>());
    s = g.State();
    EXPECT_EQ(s["coins"], 99);
    EXPECT_EQ(s["gameState"], "GAMEOVER");
    EXPECT_TRUE(s["countDown"]["running"].get<bool>()) << "the offer stays";
    EXPECT_LT(s["countDown"]["value"].get<float>(), left);
    // The label shows whole seconds as a single digit, without decimals.
    EXPECT_EQ(Find(g, kClassicCard + "CountDown/Seconds")["text"].get<std::string>().size(), 1u);

    // The video button has no video to show: the panel says so and the countdown goes on.
    ASSERT_TRUE(Click(g, kClassicCard + "ContinoueGroup/ContinueVideoButton")["ok"].get<bool>());
    EXPECT_EQ(Find(g, "Canvas/GameOverPanel/Notice/Card/Text")["text"],
              "Unfortunately, there are no ads available!!!");
    ASSERT_TRUE(Click(g, "Canvas/GameOverPanel/Notice/Card/OkButton")["ok"].get<bool>());

    g.Send({{"cmd", "advance"}, {"seconds", 5.5}});
    s = g.State();
    // While the offer stands, countDown is an object with "running" and "value"; afterwards it is
    // null, so its fields must not be read then.
    EXPECT_TRUE(s["countDown"].is_null()) << "the countdown has gone";
    EXPECT_EQ(s["gameState"], "GAMEOVER");
    EXPECT_TRUE(HasButton(s, kClassicCard + "GameOvergroup/RestartButton"));
    EXPECT_FALSE(HasButton(s, kClassicCard + "ContinoueGroup/ContinueCoinsButton"));
    g.Step(70);  // the score counts up over a second
    EXPECT_EQ(Find(g, kClassicCard + "ScoreGroup/GameScore")["text"], std::to_string(s["score"].get<int>()));
    EXPECT_EQ(Find(g, kClassicCard + "Greeting")["text"], "Don't give up, Guest!!!");
}

// A level cleared with the TNT booster (every brick blows) and a level lost by skipping
// every turn until the rows reach the bottom.
TEST(GameScreen, TheLevelResultOfAClearedAndAFailedLevelShowsItsStars) {
    {
        // Each half has its own folder and process, so the rating prompt, stars and reward count
        // of the cleared level cannot affect the failed one.
        TempDir data;
        GameProcess g({"--start", "level:1", "--seed", "3", "--data-dir", data.path()});
        g.Step(30);
        Json s = g.State();
        ASSERT_EQ(s["playeMode"], 1);
        ASSERT_TRUE(Click(g, kBar + "BottomItem/TntButton")["ok"].get<bool>());
        s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60 * 10);
        ASSERT_EQ(s["gameState"], "GAMEOVER");
        EXPECT_EQ(Find(g, "Canvas/MainGame/TopUiLevel/Level")["text"], "Level: 1");
        // The level reward bar stands at 0, a multiple of ten: the +25 notice comes first.
        g.Step(60);
        EXPECT_EQ(Find(g, "Canvas/GameOverPanel/RewardNotice/Card/Amount")["text"], "+25");
        EXPECT_EQ(GetInt(g, "reward20"), 1);
        // Emptied before the claim, so the 25 coins below can only be the reward.
        SetInt(g, "Star", 0);
        ASSERT_TRUE(Click(g, "Canvas/GameOverPanel/RewardNotice/Card/ClaimButton")["ok"].get<bool>());
        EXPECT_EQ(g.State()["coins"], 25);
        // The first bonus of the install asks for a rating first; the result follows it.
        g.Step(60);
        ASSERT_TRUE(Click(g, "Canvas/RatePanel/Main/Back")["ok"].get<bool>());
        // Leaving the rating panel by its Back button counts as answered too.
        EXPECT_EQ(GetInt(g, "hasRate"), 1);
        g.Step(30);
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/Title")["text"], "CLEAR!!!");
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/Level")["text"], "Level - 1") << "as the top bar";
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(Find(g, kLevelCard + "ResultScreen/Star" + std::to_string(i))["active"].get<bool>()) << i;
        // One button serves both results: "Next" after a clear leads to level 2, "Retry" after a
        // failure starts level 1 again.
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/NextOrRetryButton")["text"], "Next");
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/Greeting")["text"], "Awesome, Guest!!!");

        ASSERT_TRUE(Click(g, kLevelCard + "ResultScreen/NextOrRetryButton")["ok"].get<bool>());
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["gameState"], "PLAY");
        EXPECT_EQ(Find(g, "Canvas/MainGame/TopUiLevel/Level")["text"], "Level: 2") << "the next level";
    }
    {
        TempDir data;
        GameProcess g({"--start", "level:1", "--seed", "3", "--data-dir", data.path()});
        g.Step(30);
        // The two earlier stars must survive the failure: the result shows stars 1 and 2 lit and
        // star 3 dark.
        SetInt(g, "LevelStar1", 2);  // played before, with two stars
        Json s = SkipUntilGameOver(g);
        ASSERT_EQ(s["gameState"], "GAMEOVER");
        EXPECT_TRUE(s["countDown"].is_object()) << "the level continue offer";
        EXPECT_TRUE(HasButton(s, kLevelCard + "CountDownScreen/ContinueCoinsButton"));
        // The level video button checks for a video and says there is none.
        ASSERT_TRUE(Click(g, kLevelCard + "CountDownScreen/ContinueVideoButton")["ok"].get<bool>());
        EXPECT_TRUE(Find(g, "Canvas/GameOverPanel/Notice")["active"].get<bool>());
        Click(g, "Canvas/GameOverPanel/Notice/Card/OkButton");
        // Longer than the countdown, after which the result screen replaces the offer.
        g.Send({{"cmd", "advance"}, {"seconds", 6}});
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/Title")["text"], "FAIL");
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/NextOrRetryButton")["text"], "Retry");
        EXPECT_TRUE(Find(g, kLevelCard + "ResultScreen/Star1")["active"].get<bool>());
        EXPECT_TRUE(Find(g, kLevelCard + "ResultScreen/Star2")["active"].get<bool>());
        EXPECT_FALSE(Find(g, kLevelCard + "ResultScreen/Star3")["active"].get<bool>());
        EXPECT_EQ(Find(g, kLevelCard + "ResultScreen/Greeting")["text"], "Don't give up, Guest!!!");
        ASSERT_TRUE(Click(g, kLevelCard + "ResultScreen/NextOrRetryButton")["ok"].get<bool>());
        g.Step(30);
        EXPECT_EQ(Find(g, "Canvas/MainGame/TopUiLevel/Level")["text"], "Level: 1") << "the same level again";
    }
}

TEST(GameScreen, The100BallsResultShowsItsRewardBarAndTheBonusAtFive) {
    TempDir data;
    GameProcess g({"--start", "100balls", "--seed", "5", "--data-dir", data.path()});
    g.Step(30);
    // One below the bonus: the single turn played here raises the count to 5, half of the bar's
    // 10, and brings the +10 notice.
    SetInt(g, "Reward100", 4);
    SetInt(g, "Star", 0);
    Fire(g, 0.3f, 3.f);
    // The one turn ends when the last of the hundred balls is back.
    Json s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60 * 90, 60);
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    g.Step(30);
    EXPECT_EQ(GetInt(g, "Reward100"), 5);
    Json bar = Find(g, k100Card + "RewardSlider");
    EXPECT_EQ(bar["value"], 5);
    EXPECT_EQ(bar["max"], 10);
    EXPECT_EQ(Find(g, k100Card + "Score")["text"], std::to_string(s["score100"].get<int>()));
    EXPECT_EQ(Find(g, "Canvas/GameOverPanel/RewardNotice/Card/Amount")["text"], "+10");
    ASSERT_TRUE(Click(g, "Canvas/GameOverPanel/RewardNotice/Card/ClaimButton")["ok"].get<bool>());
    EXPECT_EQ(g.State()["coins"], 10);
    EXPECT_FALSE(Find(g, "Canvas/GameOverPanel/RewardNotice")["active"].get<bool>());

    ASSERT_TRUE(Click(g, k100Card + "PlayAgainButton")["ok"].get<bool>());
    g.Step(10);
    s = g.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    // Mode 2 is the hundred-ball game (0 is classic, 1 a level), so playing again stays in the
    // same mode.
    EXPECT_EQ(s["playeMode"], 2);
    EXPECT_EQ(s["panel"], "");
}

TEST(GameScreen, PauseStopsTheGameClockAndResumeRestartsIt) {
    TempDir data;
    GameProcess g({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
    g.Step(30);
    Fire(g, 2.5f, 0.f);  // a ball in flight, to see it freeze
    g.Step(10);
    ASSERT_TRUE(Click(g, kPause)["ok"].get<bool>());
    g.Step(60);  // the panel flies in
    Json s = g.State();
    EXPECT_TRUE(s["paused"].get<bool>());
    EXPECT_EQ(s["panel"], "PauseMenu");
    EXPECT_EQ(s["timeScale"], 0);
    // Compared exactly after 60 more frames: a stopped clock adds nothing, so no tolerance is
    // needed.
    const double t = s["time"].get<double>();
    const Json ball = s["launcher"]["balls"][0]["position"];
    g.Step(60);
    s = g.State();
    EXPECT_EQ(s["time"].get<double>(), t) << "the game clock stands";
    EXPECT_EQ(s["launcher"]["balls"][0]["position"], ball);
    EXPECT_FALSE(HasButton(s, kPause)) << "the panel covers the game";

    ASSERT_TRUE(Click(g, kPauseCard + "ContinueButton")["ok"].get<bool>());
    // Read without a step in between, to catch the short stretch where the clock already runs but
    // the state is still PAUSE.
    s = g.State();
    EXPECT_EQ(s["timeScale"], 1) << "the clock runs at once";
    EXPECT_EQ(s["gameState"], "PAUSE") << "until the panel has flown out";
    g.Step(40);
    s = g.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_GT(s["time"].get<double>(), t);
    EXPECT_NE(s["launcher"]["balls"][0]["position"], ball);

    // Escape and the window losing the focus pause too; Escape on the panel resumes.
    Key(g, "escape");
    g.Step(60);
    EXPECT_TRUE(g.State()["clockStopped"].get<bool>());
    Key(g, "escape");
    g.Step(40);
    // Play must be back before the focus is lost, or the PAUSE checked at the end could be left
    // over from Escape.
    EXPECT_EQ(g.State()["gameState"], "PLAY");
    Key(g, "focuslost");
    g.Step(60);
    EXPECT_EQ(g.State()["gameState"], "PAUSE");
}

TEST(GameScreen, SoundOffFromThePausePanelSilencesEverythingAndSurvivesARestart) {
    TempDir data;
    {
        GameProcess g({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
        g.Step(30);
        ASSERT_TRUE(Click(g, kPause)["ok"].get<bool>());
        g.Step(60);
        EXPECT_EQ(Find(g, kPauseCard + "SoundButton")["text"], "SOUND ON");
        ASSERT_TRUE(Click(g, kPauseCard + "SoundButton")["ok"].get<bool>());
        EXPECT_EQ(Find(g, kPauseCard + "SoundButton")["text"], "SOUND OFF");
        // The stored flag is inverted: 1 means the sound is off.
        EXPECT_EQ(GetInt(g, "Sound"), 1);
        ASSERT_TRUE(Click(g, kPauseCard + "ContinueButton")["ok"].get<bool>());
        g.Step(40);
        g.State();  // drops the sounds recorded so far
        Fire(g, 0.3f, 3.f);
        g.Step(180);  // bricks hit, clicks, the turn's sounds
        Json s = g.State();
        EXPECT_TRUE(s["sounds"].empty()) << s["sounds"].dump();
        g.Send({{"cmd", "quit"}});
        // The first process must have ended before the next one opens the folder, which only one
        // copy may hold at a time.
        EXPECT_EQ(g.Wait(), 0);
    }
    GameProcess again({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
    again.Step(30);
    Json s = again.State();
    // This is the first state read from the new process, so its list would still hold a sound
    // played during the start.
    EXPECT_TRUE(s["sounds"].empty()) << "not even the start sound: " << s["sounds"].dump();
    EXPECT_EQ(GetInt(again, "Sound"), 1);
    Click(again, kPause);
    again.Step(60);
    // The label is built from the stored flag, since this run has not touched the switch.
    EXPECT_EQ(Find(again, kPauseCard + "SoundButton")["text"], "SOUND OFF");
}

}  // namespace
