// A classic game played through the driver, as an outside checker would.
#include <gtest/gtest.h>

#include <cmath>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// The type check comes first because GameProcess gives null once the program has gone, and value()
// throws on anything but an object. A missing key reads as false, so StepUntil just keeps stepping
// to its limit.
bool CanLaunch(const Json& s) { return s.is_object() && s.value("ableToLaunch", false); }

// Points arrive as [x, y] arrays. A const operator[] does no range check, so the value passed must
// really be such an array.
float Y(const Json& v) { return v[1].get<float>(); }
float X(const Json& v) { return v[0].get<float>(); }

// Aims from the launcher towards (dx, dy) world units away and releases.
void Fire(GameProcess& game, float dx, float dy) {
    // The launch point moves from turn to turn, so it is read afresh for each shot and (dx, dy) is
    // added to it.
    Json s = game.State();
    float lx = X(s["launcherPosition"]), ly = Y(s["launcherPosition"]);
    // "world" puts the coordinates in the units of launcherPosition; without it the driver takes
    // screen points, as for buttons.
    auto pointer = [&](const char* phase, float x, float y) {
        return game.Send({{"cmd", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}, {"space", "world"}});
    };
    // The press lands a fifth of the way out, so the move is a real drag. For (0.8, 3) the press
    // is at (lx + 0.16, ly + 0.6) and the release at (lx + 0.8, ly + 3). The steps between put
    // each phase in its own frame.
    pointer("down", lx + dx * 0.2f, ly + dy * 0.2f);
    game.Step(1);
    pointer("move", lx + dx, ly + dy);
    game.Step(2);
    pointer("up", lx + dx, ly + dy);
    game.Step(1);
}

// Returns a copy, which stays valid after the caller replaces its state, or null when no piece has
// the id. Check for null before reading fields.
Json FindPiece(const Json& state, int id) {
    for (auto& p : state["board"]["pieces"])
        if (p["id"] == id) return p;
    return nullptr;
}

TEST(ClassicGame, TurnsStepTheRowsDownAndMoveTheLaunchPoint) {
    TempDir data;
    GameProcess game({"--start", "classic", "--seed", "11", "--data-dir", data.path()});
    ASSERT_TRUE(game.running());
    game.Step(30);
    Json s = game.State();
    ASSERT_TRUE(s["ok"].get<bool>()) << s.dump();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_EQ(s["lastState"], "INIT_CLASSIC");
    EXPECT_EQ(s["playeMode"], 0);
    EXPECT_EQ(s["rowsSpawned"], 1);
    EXPECT_EQ(s["ballCountTxt"], "x1");
    EXPECT_TRUE(CanLaunch(s));
    ASSERT_FALSE(s["board"]["pieces"].empty());
    // Both the piece and its height are copied here because `s` is overwritten below; the id finds
    // the same piece again after the turn.
    Json first = s["board"]["pieces"][0];
    float firstY = Y(first["position"]);

    // A release below the launcher fires nothing.
    float lx = X(s["launcherPosition"]), ly = Y(s["launcherPosition"]);
    // The press is one unit above the launcher and the release one below it, so a good press alone
    // must not be enough to fire.
    game.Send({{"cmd", "pointer"}, {"phase", "down"}, {"x", lx}, {"y", ly + 1}, {"space", "world"}});
    game.Step(1);
    game.Send({{"cmd", "pointer"}, {"phase", "move"}, {"x", lx + 1}, {"y", ly - 1}, {"space", "world"}});
    game.Step(1);
    game.Send({{"cmd", "pointer"}, {"phase", "up"}, {"x", lx + 1}, {"y", ly - 1}, {"space", "world"}});
    game.Step(2);
    EXPECT_TRUE(CanLaunch(game.State()));

    Fire(game, 0.8f, 3.f);
    Json flying = game.State();
    EXPECT_FALSE(CanLaunch(flying)) << "the release fires the ball";

    // At most 3600 frames, looked at every 10. StepUntil also returns when the limit is reached,
    // hence the check that follows.
    s = game.StepUntil(CanLaunch, 60 * 60);
    ASSERT_TRUE(CanLaunch(s)) << "the turn ends";
    // The launcher may be ready before the new row is counted, so the row gets a wait of its own.
    s = game.StepUntil([](const Json& j) { return j["rowsSpawned"] == 2; }, 120);
    EXPECT_EQ(s["rowsSpawned"], 2);
    game.Step(60);  // the row step's tween
    s = game.State();

    // The launch point is where the ball landed, as stored for the next turn.
    Json root = game.Send({{"cmd", "prefs.get"}, {"key", "RootX"}});
    EXPECT_NEAR(X(s["launcherPosition"]), root["float"].get<float>(), 1e-4);
    // `ly` was read before the shot, so this compares the height across a whole turn; only x may
    // change.
    EXPECT_NEAR(Y(s["launcherPosition"]), ly, 1e-4) << "the launcher stays on the floor";

    // The first row moved one pitch down (unless its piece was broken).
    Json now = FindPiece(s, first["id"].get<int>());
    ASSERT_FALSE(now.is_null());
    EXPECT_LT(Y(now["position"]), firstY - 0.3f);
    // A new row starts at CurrentRow 0, so one step down gives 1.
    EXPECT_EQ(now["saved"]["CurrentRow"], 1);
    EXPECT_NEAR(now["saved"]["y"].get<float>(), Y(now["position"]), 1e-3);
    game.Send({{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
}

TEST(ClassicGame, TheSavedBoardSurvivesAKill) {
    TempDir data;
    // Declared outside the block so that it outlives the first process, which must be gone before
    // the second opens the same folder.
    Json before;
    {
        GameProcess game({"--start", "classic", "--seed", "5", "--data-dir", data.path()});
        game.Step(30);
        Fire(game, -0.5f, 3.f);
        game.StepUntil(CanLaunch, 60 * 60);
        game.Step(60);
        before = game.State();
        // SIGKILL leaves no chance to finish writing, so the pending changes must reach the file
        // first. No frame is played after `before` is taken, so the store and the copy describe
        // the same moment.
        ASSERT_TRUE(game.WaitUntilWritten()) << "the store never caught up";
        game.Kill();
    }
    ASSERT_GE(before["rowsSpawned"].get<int>(), 2);
    // Without --start no new classic game begins, which would renumber the board and overwrite the
    // keys read here.
    GameProcess again({"--data-dir", data.path()});
    Json size = again.Send({{"cmd", "prefs.get"}, {"key", "BlockSpawnedSize"}});
    EXPECT_EQ(size["int"], before["board"]["savedSize"]);
    for (auto& p : before["board"]["pieces"]) {
        // The id is the tail of each key: piece 3 is kept under BlockIDY3 and BlockIDAlive3.
        std::string id = std::to_string(p["id"].get<int>());
        Json y = again.Send({{"cmd", "prefs.get"}, {"key", "BlockIDY" + id}});
        Json alive = again.Send({{"cmd", "prefs.get"}, {"key", "BlockIDAlive" + id}});
        EXPECT_NEAR(y["float"].get<float>(), p["saved"]["y"].get<float>(), 1e-4) << id;
        EXPECT_EQ(alive["int"], p["saved"]["BlockIDAlive"]) << id;
    }
}

// A classic game started without restoring the saved board starts from a clean score on a
// board numbered from the start; only the best score carries over.
TEST(ClassicGame, ANewLaunchStartsFromACleanScoreAndKeepsTheBest) {
    TempDir data;
    int best = 0, score = 0;
    {
        GameProcess game({"--start", "classic", "--autoplay", "--seed", "4", "--data-dir", data.path()});
        // Both conditions are needed: with a ball still in flight the score could rise after it
        // was read. The limit is 18000 frames, looked at every 30.
        Json s = game.StepUntil([](const Json& j) { return j["score"].get<int>() >= 3 && CanLaunch(j); },
                                60 * 60 * 5, 30);
        score = s["score"].get<int>();
        best = s["best"].get<int>();
        ASSERT_GE(score, 3) << s.dump();
        EXPECT_GE(best, score);
        game.Send({{"cmd", "quit"}});
        EXPECT_EQ(game.Wait(), 0);
    }
    GameProcess again({"--start", "classic", "--seed", "9", "--data-dir", data.path()});
    again.Step(30);
    Json s = again.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["best"], best);
    EXPECT_EQ(s["rowsSpawned"], 1);
    EXPECT_EQ(s["launcher"]["ballCount"], 1);
    const int saved = s["board"]["savedSize"].get<int>();
    EXPECT_EQ(saved, static_cast<int>(s["board"]["pieces"].size())) << "only the new row is saved";
    // Ids count from 0, so with 4 saved pieces the highest is 3. Ids carried on from the old board
    // would break this.
    for (auto& p : s["board"]["pieces"]) EXPECT_LT(p["id"].get<int>(), saved) << p.dump();
    Json label = again.Send({{"cmd", "find"}, {"path", "Canvas/MainGame/TopUiClassic/Score"}});
    EXPECT_EQ(label["text"], "0");
}

TEST(ClassicGame, TheBotPlaysUntilABrickReachesTheBottom) {
    TempDir data;
    GameProcess game({"--start", "classic", "--autoplay", "--seed", "2", "--data-dir", data.path()});
    Json s = game.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; },
                            60 * 60 * 20, 120);
    ASSERT_EQ(s["gameState"], "GAMEOVER");
    EXPECT_EQ(s["lastState"], "PLAY");
    EXPECT_GE(s["rowsSpawned"].get<int>(), 5);
    EXPECT_GT(s["score"].get<int>(), 0);
    EXPECT_GT(s["best"].get<int>(), 0);
    int best = s["best"].get<int>();

    // The end-of-game panel offers a continue; once its countdown has run out, a new game,
    // which starts fresh.
    EXPECT_EQ(s["panel"], "GameOverPanel");
    // Six seconds outlast the countdown; the restart button is offered only after it.
    game.Send({{"cmd", "advance"}, {"seconds", 6}});
    const char* kRestart = "Canvas/GameOverPanel/GameOverPanelClassic/Card/GameOvergroup/RestartButton";
    Json click = game.Send({{"cmd", "click"}, {"path", kRestart}});
    ASSERT_TRUE(click["ok"].get<bool>()) << click.dump();
    game.Step(10);
    s = game.State();
    EXPECT_EQ(s["gameState"], "PLAY");
    EXPECT_EQ(s["lastState"], "INIT_CLASSIC");
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["best"], best) << "the best score is kept";
    EXPECT_EQ(s["rowsSpawned"], 1);
    EXPECT_EQ(s["launcher"]["ballCount"], 1);
    // The list can also hold inactive pieces, so only active ones must be in the starting row.
    for (auto& p : s["board"]["pieces"])
        if (p["active"].get<bool>()) { EXPECT_EQ(p["saved"]["CurrentRow"], 0) << p.dump(); }
    EXPECT_EQ(s["panel"], "");
}

TEST(Driver, BadCommandsAreAnsweredAndTheRunGoesOn) {
    TempDir data;
    GameProcess game({"--start", "classic", "--data-dir", data.path()});
    // A valid command padded with 2 << 20 = 2097152 characters, so its length is the only reason
    // to refuse it.
    const std::string huge = "{\"cmd\":\"state\",\"pad\":\"" + std::string(2 << 20, 'x') + "\"}";
    // 1e39 is valid JSON but beyond the largest float, about 3.4e38. /dev/full opens normally and
    // fails on writing, which tests the error path after the open.
    for (const std::string& bad :
         {std::string("not json"), std::string("{\"cmd\":\"fly\"}"),
          std::string("{\"cmd\":\"step\",\"frames\":-1}"),
          std::string("{\"cmd\":\"pointer\",\"phase\":\"down\"}"), std::string("[1,2]"),
          std::string("{\"cmd\":\"pointer\",\"phase\":\"down\",\"x\":1e39,\"y\":0}"),
          std::string("{\"cmd\":\"screenshot\",\"file\":\"/dev/full\"}"), huge}) {
        // SendLine passes the text as it is; Send would turn it into well-formed JSON first.
        Json a = game.SendLine(bad);
        std::string shown = bad.substr(0, 80);
        ASSERT_TRUE(a.is_object()) << shown;
        EXPECT_FALSE(a["ok"].get<bool>()) << shown;
        EXPECT_TRUE(a["error"].is_string()) << shown;
    }
    EXPECT_TRUE(game.Step(5)["ok"].get<bool>());
}

}  // namespace
