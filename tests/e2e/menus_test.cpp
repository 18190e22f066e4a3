// The menus played through the driver, as a player would: the first start, the modes, the daily
// reward, a ball skin, rating, sharing and resuming a classic game after a kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// Written into the config as the store address and looked for in the log when the rate button is
// pressed, so both sides must use this one constant.
constexpr const char* kStore = "https://store.example/rowbreaker";

// A data folder with a config that keeps every address on this machine.
struct Install {
    // Must stay declared before config, whose initialiser calls data.path(); members are
    // initialised in declaration order. The folder lives as long as the Install, so a second game
    // started from the same Install finds what the first one stored.
    TempDir data;
    std::string config = data.path() + "/config.json";
    Install() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a game can be started with it.
        std::ofstream(config) << Json{{"connectivityUrl", "http://127.0.0.1:1/"}, {"storeUrl", kStore}}.dump();
    }
    // Extra arguments go after the fixed ones: Args({"--clock", day1}) gives eight strings, the
    // last two being the clock option and its value.
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        std::vector<std::string> a{"--data-dir", data.path(), "--config", config, "--seed", "3"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
};

bool Has(const Json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Sends a command that is expected to succeed. A reply without an "ok" field counts as a failure,
// and is_object() is tested first because value() throws on anything but an object. The failure is
// not fatal: the reply is still returned and the test goes on.
Json Ok(GameProcess& g, const Json& cmd) {
    Json r = g.Send(cmd);
    EXPECT_TRUE(r.is_object() && r.value("ok", false)) << cmd.dump() << " -> " << r.dump();
    return r;
}
void Click(GameProcess& g, const std::string& path) { Ok(g, {{"cmd", "click"}, {"path", path}}); }
// Moves the game on by seconds, where Step counts steps.
void Advance(GameProcess& g, float s) { Ok(g, {{"cmd", "advance"}, {"seconds", s}}); }
int PrefInt(GameProcess& g, const std::string& key) {
    return g.Send({{"cmd", "prefs.get"}, {"key", key}})["int"].get<int>();
}
// Joins the log lines into one string to search. The rating and share tests call it once and drop
// the result before they act; they rely on a read using up the lines, so that the next one holds
// only what came after.
std::string Log(GameProcess& g) {
    std::string all;
    // The answer needs a name: looping straight over a member of the temporary returned by Send
    // would leave the loop with a dangling reference.
    const Json answer = g.Send({{"cmd", "log"}});
    for (auto& l : answer["lines"]) all += l.get<std::string>() + "\n";
    return all;
}

// Past the welcome picture (policy accepted before), as a guest, without the daily reward.
void ToMainMenu(GameProcess& g) {
    // Set while the welcome is still up, so this helper must be called on a game that has just
    // been started.
    Ok(g, {{"cmd", "prefs.set"}, {"key", "Policy"}, {"int", 1}});
    Advance(g, 3.5f);
    Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
    Advance(g, 1.5f);
    // Whether the reward panel appears depends on the stored claim and the clock, so it is closed
    // only if present.
    if (Has(g.State()["screens"], "DailyReward")) {
        Click(g, "Canvas/DailyReward/RewardPanel/Main/Close");
        Advance(g, 0.2f);
    }
    Json s = g.State();
    // A failed ASSERT returns from this helper only; the calling test carries on from wherever the
    // menus are.
    ASSERT_EQ(s["screen"], "MainMenu") << s["screens"].dump();
}

bool CanLaunch(const Json& s) { return s.is_object() && s.value("ableToLaunch", false); }

// Aims by an offset from the launcher in world units and releases there. The press is at a fifth
// of the offset: Fire(g, 0.8f, 3.f) presses at (+0.16, +0.6) and lets go at (+0.8, +3). Steps
// between the events let the game handle them one at a time. It does not check that a launch is
// possible; callers wait on CanLaunch first when that matters.
void Fire(GameProcess& game, float dx, float dy) {
    Json s = game.State();
    float lx = s["launcherPosition"][0].get<float>(), ly = s["launcherPosition"][1].get<float>();
    auto pointer = [&](const char* phase, float x, float y) {
        game.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}, {"space", "world"}});
    };
    pointer("down", lx + dx * 0.2f, ly + dy * 0.2f);
    game.Step(1);
    pointer("move", lx + dx, ly + dy);
    game.Step(2);
    pointer("up", lx + dx, ly + dy);
    game.Step(1);
}

TEST(Menus, TheFirstStartShowsTheWelcomeThenThePolicyOnce) {
    Install install;
    {
        GameProcess g(install.Args());
        g.Step(2);
        Json s = g.State();
        EXPECT_EQ(s["screen"], "Welcome");
        Advance(g, 3.5f);
        s = g.State();
        EXPECT_EQ(s["screen"], "Policy");
        EXPECT_FALSE(Has(s["screens"], "StartMenu"));
        // The OK button waits for the toggle.
        Json refused = g.Send({{"cmd", "click"}, {"path", "Canvas/Policy/OK"}});
        // The default is true, so a reply that lacks the field fails the check instead of passing
        // as a refusal. Send is used directly because Ok would report the expected refusal as an
        // error.
        EXPECT_FALSE(refused.value("ok", true));
        Click(g, "Canvas/Policy/Agree");
        Click(g, "Canvas/Policy/OK");
        EXPECT_EQ(PrefInt(g, "Policy"), 1);
        Advance(g, 1);
        s = g.State();
        EXPECT_EQ(s["screen"], "StartMenu");
        EXPECT_FALSE(Has(s["screens"], "Policy"));
        // No connection here: the strip says so, and the menus go on.
        EXPECT_NE(Log(g).find("Connection check failed"), std::string::npos);
        EXPECT_TRUE(Has(s["screens"], "Connection"));
        // The first process has to be gone before the next one opens the same data folder, and its
        // exit code must be 0.
        g.Send({{"cmd", "quit"}});
        EXPECT_EQ(g.Wait(), 0);
    }
    // Same folder, so the stored acceptance must lead from the welcome straight to the start menu.
    GameProcess again(install.Args());
    Advance(again, 3.5f);
    Json s = again.State();
    EXPECT_EQ(s["screen"], "StartMenu");
    EXPECT_FALSE(Has(s["screens"], "Policy"));
}

TEST(Menus, TheMainMenuStartsEachMode) {
    Install install;
    {
        GameProcess g(install.Args());
        ToMainMenu(g);
        Click(g, "Canvas/MainMenu/Classic");
        g.Step(5);
        Json s = g.State();
        EXPECT_EQ(s["gameState"], "PLAY");
        // Classic is mode 0, a level is mode 1 and the hundred-ball game is mode 2.
        EXPECT_EQ(s["playeMode"], 0);
        EXPECT_EQ(s["screen"], "MainGame");
    }
    {
        GameProcess g(install.Args());
        ToMainMenu(g);
        Click(g, "Canvas/MainMenu/Balls100");
        g.Step(5);
        Json s = g.State();
        EXPECT_EQ(s["gameState"], "PLAY");
        EXPECT_EQ(s["playeMode"], 2);
    }
}

TEST(Menus, TheLevelGridStartsLevelsAndTheFirstAndTenthShowTheirTips) {
    Install install;
    GameProcess g(install.Args());
    // Normal level 10 is catalogue entry 13 (a special level leads every three normal ones).
    Ok(g, {{"cmd", "prefs.set"}, {"key", "LevelUnlock13"}, {"int", 1}});
    // With special levels at entries 0, 4, 8 and 12, the normal ones are 1, 2, 3, 5, 6, 7, 9, 10,
    // 11, 13, which makes 13 the tenth. Entry 2 is an ordinary one without tips. Entry 0 is played
    // without being unlocked here.
    Ok(g, {{"cmd", "prefs.set"}, {"key", "LevelUnlock2"}, {"int", 1}});
    ToMainMenu(g);
    struct Case {
        const char* cell;
        bool tips;
    } cases[] = {{"Level 0", true}, {"Level 13", true}, {"Level 2", false}};
    // One process plays all three cases, so each must end on the main menu for the next to begin.
    for (const Case& c : cases) {
        Click(g, "Canvas/MainMenu/Levels");
        Advance(g, 1);
        Json s = g.State();
        ASSERT_EQ(s["screen"], "LevelGrid") << c.cell;
        Click(g, std::string("Canvas/LevelGrid/Main/Scroll/Content/") + c.cell);
        g.Step(3);
        s = g.State();
        if (c.tips) {
            EXPECT_EQ(s["gameState"], "PREPLAY") << c.cell;
            EXPECT_TRUE(Has(s["screens"], "TipsPanel")) << c.cell;
            // Nothing is clicked: the tips have to close by themselves within nine seconds and let
            // play begin.
            Advance(g, 9);
            s = g.State();
        }
        EXPECT_EQ(s["gameState"], "PLAY") << c.cell;
        EXPECT_EQ(s["playeMode"], 1) << c.cell;
        EXPECT_FALSE(Has(s["screens"], "TipsPanel")) << c.cell;
        // Back to the menu for the next case.
        Click(g, "Canvas/MainGame/ButtonMain/PauseButton");
        Advance(g, 1);
        Click(g, "Canvas/PauseMenu/Card/HomeButton");
        Advance(g, 1);
        ASSERT_EQ(g.State()["screen"], "MainMenu") << c.cell;
    }
}

TEST(Menus, TheDailyRewardIsClaimedOncePerDay) {
    Install install;
    const char* day1 = "2026-12-23T10:00:00+07:00";
    {
        GameProcess g(install.Args({"--clock", day1}));
        // The way to the menu is spelled out here because ToMainMenu would close the reward panel
        // this test needs.
        Ok(g, {{"cmd", "prefs.set"}, {"key", "Policy"}, {"int", 1}});
        Advance(g, 3.5f);
        Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
        Advance(g, 1.5f);
        ASSERT_TRUE(Has(g.State()["screens"], "DailyReward"));
        Click(g, "Canvas/DailyReward/RewardPanel/Main/Claim");
        Advance(g, 1.5f);
        Json s = g.State();
        EXPECT_EQ(s["coins"], 100);
        EXPECT_FALSE(Has(s["screens"], "DailyReward"));
        // Asking again the same day is refused.
        Click(g, "Canvas/MainMenu/Daily");
        Advance(g, 1);
        s = g.State();
        EXPECT_FALSE(Has(s["screens"], "DailyReward"));
        EXPECT_EQ(s["coins"], 100);
        EXPECT_NE(Log(g).find("already claimed today"), std::string::npos);
        g.Send({{"cmd", "quit"}});
        g.Wait();
    }
    // Starts a new game on the same folder at the given time and tells whether the reward is
    // offered. It never claims, so one call does not change the answer of the next. The policy was
    // stored by the first game and is not set again.
    auto offered = [&](const char* clock) {
        GameProcess g(install.Args({"--clock", clock}));
        Advance(g, 3.5f);
        Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
        Advance(g, 1.5f);
        return Has(g.State()["screens"], "DailyReward");
    };
    EXPECT_FALSE(offered("2026-12-23T22:00:00+07:00"));
    // This is 22 hours after the claim, so the offer must follow the calendar date and not a full
    // 24 hours.
    EXPECT_TRUE(offered("2026-12-24T08:00:00+07:00"));
}

TEST(Menus, AnUnlockedSkinIsSelectedAndEveryBallOfTheNextGameWearsIt) {
    Install install;
    GameProcess g(install.Args());
    // Stored before the shop is opened. Skin 4 stays locked, which gives the contrast in captions
    // below.
    Ok(g, {{"cmd", "prefs.set"}, {"key", "BallUnlock3"}, {"int", 1}});
    ToMainMenu(g);
    Click(g, "Canvas/MainMenu/Shop");
    Advance(g, 1);
    const std::string cell = "Canvas/ShopMenu/Main/Balls/Scroll/Content/ShopButton 3";
    Json f = g.Send({{"cmd", "find"}, {"path", cell + "/Caption"}});
    EXPECT_EQ(f["text"], "Tap To Select");
    EXPECT_EQ(g.Send({{"cmd", "find"}, {"path", "Canvas/ShopMenu/Main/Balls/Scroll/Content/ShopButton 4/Caption"}})["text"],
              "Ads To Unlock");
    Click(g, cell);
    Advance(g, 1);
    EXPECT_EQ(PrefInt(g, "CurrentBall"), 3);
    EXPECT_NE(Log(g).find("Select Ball: 3"), std::string::npos);
    Json s = g.State();
    // Choosing a skin also closes the shop; the click on Classic below depends on that.
    EXPECT_EQ(s["screen"], "MainMenu");

    Click(g, "Canvas/MainMenu/Classic");
    g.StepUntil(CanLaunch, 600);
    EXPECT_EQ(g.State()["launcher"]["skin"], 3);
    // A few extra balls first, so that several are in flight together.
    Ok(g, {{"cmd", "prefs.set"}, {"key", "TotalBall"}, {"int", 6}});
    Fire(g, 0.8f, 3.f);
    Fire(g, 0.8f, 3.f);
    g.Step(40);
    s = g.State();
    // Without this the loop below would pass with no ball in flight and prove nothing.
    ASSERT_FALSE(s["launcher"]["balls"].empty());
    for (auto& b : s["launcher"]["balls"]) EXPECT_EQ(b["skin"], 3) << b.dump();
}

TEST(Menus, FiveStarsOpenTheStorePageAndTwoDoNot) {
    Install install;
    GameProcess g(install.Args());
    ToMainMenu(g);
    struct Case {
        // The stars are numbered from 0, so "Star 4" is the fifth and "Star 1" the second.
        const char* star;
        bool opens;
    } cases[] = {{"Star 4", true}, {"Star 1", false}};
    for (const Case& c : cases) {
        // Uses up earlier lines; otherwise the address opened in the first case could be found
        // again in the second.
        Log(g);
        Click(g, "Canvas/MainMenu/Rate");
        Advance(g, 1);
        Click(g, std::string("Canvas/RatePanel/Main/") + c.star);
        Click(g, "Canvas/RatePanel/Main/RateButton");
        Advance(g, 1);
        std::string log = Log(g);
        EXPECT_EQ(log.find(std::string("Open URL: ") + kStore) != std::string::npos, c.opens) << c.star << log;
        EXPECT_FALSE(Has(g.State()["screens"], "RatePanel"));
    }
}

TEST(Menus, ShareWritesAPictureOfTheScreenAndHandsItToTheShareSheet) {
    Install install;
    // Without a desktop, so that no picture viewer is started by the test.
    const char* display = std::getenv("DISPLAY");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is removed.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    GameProcess g(install.Args());
    // The game got its environment when it was started, so the variable can be put back at once
    // for the tests that run later in this process. If it was not set before, it stays unset.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    ToMainMenu(g);
    Log(g);
    Click(g, "Canvas/MainMenu/Share");
    g.Step(5);
    std::filesystem::path png = std::filesystem::path(install.data.path()) / "cache" / "shared img.png";
    ASSERT_TRUE(std::filesystem::exists(png));
    std::ifstream in(png, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so the first byte is
    // skipped.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 2000u);
    // No desktop in a headless run: the sheet answers that nothing was shared.
    EXPECT_NE(Log(g).find("Share result: NotShared"), std::string::npos);
}

TEST(Menus, AClassicGameResumesAfterAKillAsItWas) {
    Install install;
    // Declared outside the block because it must outlive the killed process and be compared with
    // the resumed game.
    Json before;
    {
        GameProcess g(install.Args());
        ToMainMenu(g);
        Click(g, "Canvas/MainMenu/Classic");
        const float aims[][2] = {{-0.6f, 3}, {0.7f, 3}, {-1.2f, 2.5f}, {1.1f, 2.8f}, {0.2f, 3}};
        for (auto& a : aims) {
            // Each shot waits for the turn before it to end; Fire itself would not notice that the
            // launcher is busy.
            ASSERT_TRUE(CanLaunch(g.StepUntil(CanLaunch, 60 * 60))) << "a turn never ended";
            Fire(g, a[0], a[1]);
            g.Step(2);
        }
        ASSERT_TRUE(CanLaunch(g.StepUntil(CanLaunch, 60 * 60)));
        g.Step(30);  // the rows have finished their step down
        before = g.State();
        ASSERT_EQ(before["gameState"], "PLAY");
        // Five finished turns on top of the opening row make at least six, so there is a real
        // board to restore.
        ASSERT_GE(before["rowsSpawned"].get<int>(), 6);
        // A kill gives the game no chance to save, so everything must be on disk first.
        ASSERT_TRUE(g.WaitUntilWritten()) << "the store never caught up";
        g.Kill();
    }
    GameProcess g(install.Args());
    ToMainMenu(g);
    Json menu = g.Send({{"cmd", "find"}, {"path", "Canvas/MainMenu/NewGame"}});
    EXPECT_TRUE(menu["active"].get<bool>());
    Json sub = g.Send({{"cmd", "find"}, {"path", "Canvas/MainMenu/Classic/Sub"}});
    // The saved score is already shown in the menu: a score of 12 reads "Resume - Score 12".
    EXPECT_EQ(sub["text"], "Resume - Score " + std::to_string(before["score"].get<int>()));
    Click(g, "Canvas/MainMenu/Classic");
    Json after = g.StepUntil(CanLaunch, 600);
    EXPECT_TRUE(CanLaunch(after));  // the player can shoot at once
    Advance(g, 6);  // every saved piece has dropped into place
    after = g.State();
    EXPECT_EQ(after["gameState"], "PLAY");
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["ballCountTxt"], before["ballCountTxt"]);
    EXPECT_NEAR(after["launcherPosition"][0].get<float>(), before["launcherPosition"][0].get<float>(), 1e-3);
    EXPECT_EQ(after["rowsSpawned"], before["rowsSpawned"]);
    // Reduces the board to its active pieces as comparable tuples: id, kind, hits (0 for a piece
    // without that field) and position in whole hundredths. Rounding hides tiny float differences
    // after the reload: 1.234 becomes 123 and -0.456 becomes -46.
    auto live = [](const Json& s) {
        std::vector<std::tuple<int, std::string, int, int, int>> out;
        for (auto& p : s["board"]["pieces"])
            if (p["active"].get<bool>())
                out.emplace_back(p["id"].get<int>(), p["kind"].get<std::string>(), p.value("hits", 0),
                                 int(std::lround(p["position"][0].get<float>() * 100)),
                                 int(std::lround(p["position"][1].get<float>() * 100)));
        // Sorted so that the order in which the pieces are listed, which may differ after loading,
        // does not matter.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(live(after), live(before));
    // Two empty boards would also compare equal, so the match above counts only if there are
    // pieces.
    EXPECT_FALSE(live(after).empty());
}

}  // namespace
