/*
 * Checks the game's state machine, its statistics and its saved keys on a bare scene. States and
 * counters are changed through static calls and watched through static event hooks, so a test
 * subscribes first and then makes its change. The state machine reacts to a new state only through
 * a handler that the first frame installs, which is why tests that rely on those reactions call
 * StartUp before setting a state. Saved values go through Prefs into the current in-memory store,
 * except where a test logs in and a fake server takes over.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/server_progress.h"
#include "game/online/backend_manager.h"

using namespace game;
using eng::Prefs;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A scene with only the state machine and the statistics, over a store in memory.
class CoreTest : public ::testing::Test {
protected:
    // The store is made current before the scene is built, so whatever the components read while
    // being added comes from this empty store and not from real saves.
    void SetUp() override {
        eng::Log::SetEcho(false);
        store = eng::Store::OpenMemory();
        eng::Store::SetCurrent(store.get());
        scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        manager = scene->CreateObject("GameManager");
        core = manager->AddComponent<GameCoreManager>();
        manager->AddComponent<GameStatistic>();
    }
    // The scene goes first, while the store is still current, so components being destroyed can
    // still reach it. The store itself dies later, with the fixture.
    void TearDown() override {
        scene.reset();
        eng::Store::SetCurrent(nullptr);
    }
    // The first frame runs the state machine's start-up (its own state subscriber).
    void StartUp() { scene->Frame(kFrame); }
    // Adding 1/60 repeatedly in floats can end just below the target, which would cost one frame
    // too many. The slack of 1e-4 prevents that: Run(1.5f) is 90 frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene->Frame(kFrame);
    }

    std::unique_ptr<eng::Store> store;
    std::unique_ptr<eng::Scene> scene;
    // Both pointers lead into the scene and are good only until TearDown resets it.
    eng::GameObject* manager = nullptr;
    GameCoreManager* core = nullptr;
};

// The handler keeps a reference to the vector, so the vector must outlive the state changes it
// records.
void Record(std::vector<GameState>& out) {
    GameCoreManager::OnGameStateChange += [&out](GameState s) { out.push_back(s); };
}

}  // namespace

// No frame has run here, so these settings must already hold once the components are added.
TEST_F(CoreTest, StartUpCapsFrameRateAndSetsTweenCapacity) {
    EXPECT_EQ(eng::Time::targetFrameRate(), 300);
    EXPECT_GE(eng::Tweens::capacity(), 1000);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    EXPECT_EQ(GameCoreManager::instance, core);
}

TEST_F(CoreTest, InitClassicDeliversPlayNestedInsideTheOuterChange) {
    std::vector<GameState> early, late;
    Record(early);  // subscribed before the state machine's own handler
    StartUp();
    Record(late);
    int plays = 0, inits = 0;
    GameCoreManager::ActionOnPlay += [&] { ++plays; };
    GameCoreManager::ActionOnInitClassicMode += [&] {
        ++inits;
        EXPECT_EQ(GameCoreManager::playeMode, 0);
    };
    // A wrong mode is planted first, so the 0 seen in the hook and at the end must have been
    // written by the change to INIT_CLASSIC.
    GameCoreManager::playeMode = 2;

    // The handler sets PLAY while INIT_CLASSIC is still being delivered. The early list has heard
    // INIT_CLASSIC by then, whereas the late one gets the whole PLAY delivery before the outer one
    // reaches it.
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);

    EXPECT_EQ(early, (std::vector<GameState>{GameState::INIT_CLASSIC, GameState::PLAY}));
    // A subscriber after the state machine hears the inner change first.
    EXPECT_EQ(late, (std::vector<GameState>{GameState::PLAY, GameState::INIT_CLASSIC}));
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::LASTSTATE(), GameState::INIT_CLASSIC);
    EXPECT_EQ(GameCoreManager::playeMode, 0);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(inits, 1);

    // Writing the current state again changes nothing and raises nothing.
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    EXPECT_EQ(late.size(), 2u);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(GameCoreManager::LASTSTATE(), GameState::INIT_CLASSIC);
}

TEST_F(CoreTest, PlayModesOfTheThreeInitStates) {
    StartUp();
    int ballChanges = 0, levelScoreChanges = 0;
    GameStatistic::OnBallChange += [&] { ++ballChanges; };
    GameStatistic::OnLevelScoreChange += [&] { ++levelScoreChanges; };
    // A leftover score, so that the 0 after INIT_LEVEL shows a reset and not just the starting
    // value.
    GameStatistic::scoreLevel = 9;

    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::INIT_LEVEL);  // the board sets PLAY
    EXPECT_EQ(GameCoreManager::playeMode, 1);
    EXPECT_EQ(GameStatistic::scoreLevel, 0);
    EXPECT_EQ(ballChanges, 1);
    EXPECT_EQ(levelScoreChanges, 1);
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    EXPECT_EQ(GameCoreManager::LASTSTATE(), GameState::INIT_LEVEL);

    // Unlike INIT_LEVEL, this state passes on to PLAY by itself, so it is already the last state
    // when the call returns.
    GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::LASTSTATE(), GameState::INIT_100BALLS);
    EXPECT_EQ(GameCoreManager::playeMode, 2);

    // The mode survives the end of the game and the menus.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    EXPECT_EQ(GameCoreManager::playeMode, 2);
}

TEST_F(CoreTest, TimeScaleOnEnteringEachState) {
    StartUp();
    // setsOne tells whether entering the state puts the time scale back to 1; the others must
    // leave it as they find it.
    struct Case {
        GameState state;
        bool setsOne;
    } cases[] = {
        {GameState::IDLE, true},         {GameState::INIT_CLASSIC, true},
        {GameState::PREPLAY, false},     {GameState::PLAY, true},
        {GameState::PAUSE, false},       {GameState::RESTART, true},
        {GameState::GAMEOVER, true},     {GameState::CONTINEUPLAY, true},
        {GameState::INIT_LEVEL, true},   {GameState::INIT_100BALLS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameStateName(c.state));
        // Leave for a state that is neither the target nor one the target passes on to.
        GameCoreManager::SetGAMESTATE(c.state == GameState::PAUSE ? GameState::PREPLAY
                                                                  : GameState::PAUSE);
        // Set after the detour, since entering that state could change the scale too. A value of
        // 0.25 tells a reset to 1 from a scale left alone.
        eng::Time::SetTimeScale(0.25f);
        GameCoreManager::SetGAMESTATE(c.state);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.setsOne ? 1.f : 0.25f);
    }
}

TEST_F(CoreTest, GameOverKillsTweensThenRaisesItsHooksInOrder) {
    StartUp();
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    int delayedRuns = 0;
    // Two pending calls, due at 0.5 s and 0.8 s, one of them made with the extra flag, so both
    // sorts must be killed.
    eng::Tweens::DelayedCall(0.5f, [&] { ++delayedRuns; }, true);
    eng::Tweens::DelayedCall(0.8f, [&] { ++delayedRuns; });
    std::vector<std::string> order;
    GameCoreManager::ActionOnGameOver += [&] { order.push_back("gameover"); };
    BackendManager::ActionUpdateDataToServer += [&] { order.push_back("upload"); };

    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    // Runs past both due times, so a count of 0 means the calls were killed and are not merely
    // still waiting.
    Run(1.5f);
    EXPECT_EQ(delayedRuns, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"gameover", "upload"}));
}

// Differs from SetGAMESTATE, which stays silent when the state does not change: two equal praises
// here must give two events.
TEST_F(CoreTest, EveryPraiseWriteIsRaisedEvenOfTheSameValue) {
    std::vector<UserState> seen;
    GameCoreManager::OnPlayStateChange += [&](UserState u) { seen.push_back(u); };
    GameCoreManager::SetPLAYSTATE(UserState::GOOD);
    GameCoreManager::SetPLAYSTATE(UserState::GOOD);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(core->lastPlayState, UserState::GOOD);
}

TEST_F(CoreTest, PraiseCounterShowsEachPraiseOncePerTurn) {
    std::vector<std::pair<int, UserState>> seen;
    // The handler stamps each praise with this counter, which is also the loop variable below. A
    // praise raised by the opening PlayState(true) would show up under 0.
    int call = 0;
    GameCoreManager::OnPlayStateChange += [&](UserState u) { seen.emplace_back(call, u); };
    GameStatistic::PlayState(true);
    // Counts one past the last threshold, so call 31 also proves that nothing follows WELDONE. The
    // calls in between must stay silent.
    for (call = 1; call <= 31; ++call) GameStatistic::PlayState(false);
    EXPECT_EQ(seen, (std::vector<std::pair<int, UserState>>{{2, UserState::GOOD},
                                                             {5, UserState::GREAT},
                                                             {15, UserState::AMAZING},
                                                             {25, UserState::AWESOME},
                                                             {30, UserState::WELDONE}}));
    // A new turn starts the count again.
    GameStatistic::PlayState(true);
    seen.clear();
    // The first call of the new turn raises nothing and the second raises GOOD, just as at call 2
    // above.
    GameStatistic::PlayState(false);
    GameStatistic::PlayState(false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, UserState::GOOD);
}

TEST_F(CoreTest, ResetDataDeletesEverySavedEntryAndZeroesTheGameKeys) {
    // Nothing saved: the game keys are written 0, nothing else appears.
    core->ResetData();
    // Five keys are the whole store, so the wipe has left no stray entries behind.
    EXPECT_EQ(store->size(), 5u);
    for (const std::string* k : {&HashConst::FistTimeOpen, &HashConst::SpawnedRow,
                                 &HashConst::BlockSpawnedSize, &HashConst::BallCalssicMode,
                                 &HashConst::CurrentScore})
        EXPECT_TRUE(Prefs::HasKey(*k)) << *k;
    EXPECT_FALSE(Prefs::HasKey(HashConst::CurrentBall));  // the chosen skin is no part of a game

    // Two saved entries, a third left beyond the count by an earlier game, look-alike keys of
    // other kinds, and keys the wipe must not touch.
    Prefs::DeleteAll();
    // Nine int families here and three float families below make 12 keys for each saved entry.
    const std::vector<std::string> intKeys{"BlockID", "BlockIDHit", "BlockIDAlive", "ItemType",
                                           "BlockShape", "Collum", "BallItem", "BoomType",
                                           "CurrentRow"};
    const std::vector<std::string> floatKeys{"BlockIDX", "BlockIDY", "BlockIDZ"};
    // Writes entries 0, 1 and 2 while the saved size below says 2, so entry 2 can be removed only
    // by a wipe that does not trust the count.
    for (int i = 0; i < 3; ++i) {
        for (auto& k : intKeys) Prefs::SetInt(k + std::to_string(i), 7);
        for (auto& k : floatKeys) Prefs::SetFloat(k + std::to_string(i), 7.5f);
    }
    Prefs::SetInt("BlockSpawnedSize", 2);
    Prefs::SetInt("SpawnedRow", 4);
    Prefs::SetInt("fistTimePlayGame", 1);
    Prefs::SetInt("TotalBall", 12);
    Prefs::SetInt("CurrentScore", 90);
    Prefs::SetInt("CurrentBall", 3);
    Prefs::SetInt("BestScore", 120);
    Prefs::SetInt("Star", 55);
    // Near misses of the wiped names: a longer prefix, a suffix that is not a number, and a family
    // name without any index.
    const std::vector<std::string> kept{"LevelItemType3", "LevelStar4", "BallUnlock2", "ItemTypeX", "Collum"};
    for (auto& k : kept) Prefs::SetInt(k, 9);
    const std::size_t before = store->size();

    core->ResetData();

    // Three entries of 12 keys make 36 removed. The five game keys were there before and are
    // rewritten as 0, so they do not change the size.
    EXPECT_EQ(store->size(), before - 3 * 12);
    for (int i = 0; i < 3; ++i) {
        for (auto& k : intKeys) EXPECT_FALSE(Prefs::HasKey(k + std::to_string(i))) << k << i;
        // GetFloat gives 0 for a missing key as well; that the keys are really gone follows from
        // the size check above.
        for (auto& k : floatKeys) EXPECT_EQ(Prefs::GetFloat(k + std::to_string(i)), 0.f) << k << i;
    }
    for (auto& k : {"BlockSpawnedSize", "SpawnedRow", "fistTimePlayGame", "TotalBall",
                    "CurrentScore"})
        EXPECT_EQ(Prefs::GetInt(k), 0) << k;
    EXPECT_EQ(Prefs::GetInt("CurrentBall"), 3);
    EXPECT_EQ(Prefs::GetInt("BestScore"), 120);
    EXPECT_EQ(Prefs::GetInt("Star"), 55);
    for (auto& k : kept) EXPECT_EQ(Prefs::GetInt(k), 9) << k;

    // A hostile size costs nothing and creates nothing.
    Prefs::SetInt("BlockSpawnedSize", 1000000);
    const std::size_t small = store->size();
    core->ResetData();
    EXPECT_EQ(store->size(), small);
}

TEST_F(CoreTest, StoredCountersSaturateInsteadOfWrapping) {
    const int max = std::numeric_limits<int>::max();
    // One below the limit plus 5 would overflow, so the score must stop at max.
    Prefs::SetInt(HashConst::CurrentScore, max - 1);
    GameStatistic::SetClassicScore(5);
    EXPECT_EQ(GameStatistic::CurrentClassicScore(), max);
    Prefs::SetInt(HashConst::ThunderCount, max - 50);
    GameStatistic::ThunderCountChange(100);
    EXPECT_EQ(GameStatistic::CurrentThunder(), max);
    Prefs::SetInt(HashConst::rewardLevel, max);
    // SetReward(false) adds one, which is already too much for a counter at max.
    GameStatistic::SetReward(false);
    EXPECT_EQ(GameStatistic::CurrentReward(), max);
    GameStatistic::Set100BallScore(max);
    GameStatistic::Set100BallScore(max);
    EXPECT_EQ(GameStatistic::Mode100Score(), max);
    // The score starts at max here and goes to 0, then to -max. The third step would pass the
    // lower limit and stops at min, which is one below -max.
    GameStatistic::SetClassicScore(-max);
    GameStatistic::SetClassicScore(-max);
    GameStatistic::SetClassicScore(-max);
    EXPECT_EQ(GameStatistic::CurrentClassicScore(), std::numeric_limits<int>::min());
}

TEST_F(CoreTest, RestartEventRestartsTheCurrentMode) {
    StartUp();
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    GameStatistic::SetClassicScore(50);
    GameStatistic::Set100BallScore(7);
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    int classicScoreEvents = 0;
    GameStatistic::OnClassicScoreChange += [&] { ++classicScoreEvents; };

    // One call has to wipe the scores and bring the ended game back to PLAY in the mode it had,
    // with a single score event.
    core->RestartEvent();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::playeMode, 0);
    EXPECT_EQ(GameStatistic::CurrentClassicScore(), 0);
    EXPECT_EQ(GameStatistic::Mode100Score(), 0);
    EXPECT_EQ(classicScoreEvents, 1);

    // An unknown mode still wipes and zeroes, but changes no state.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    GameStatistic::Set100BallScore(3);
    // No init state belongs to mode 7, so GAMEOVER must still stand after the restart.
    GameCoreManager::playeMode = 7;
    core->RestartEvent();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::GAMEOVER);
    EXPECT_EQ(GameStatistic::Mode100Score(), 0);
}

namespace {
// Stands in for a player's progress on the server as plain fields, so a test can plant values and
// see which writes arrive. Today's score is text, so GameStatistic has to parse it.
struct FakeServer : ServerProgress {
    int coins = 0, level = 0, hundred = 0;
    std::string today;
    int coin() const override { return coins; }
    void SetCoin(int v) override { coins = v; }
    int levelStatus() const override { return level; }
    void SetLevelStatus(int v) override { level = v; }
    int hundredStatus() const override { return hundred; }
    void SetHundredStatus(int v) override { hundred = v; }
    std::string todayScoreText() const override { return today; }
    void SetTodayScoreText(const std::string& t) override { today = t; }
};
}  // namespace

TEST_F(CoreTest, StatisticsChooseTheirHomeOnEveryCall) {
    // Fresh install: everything reads 0.
    EXPECT_EQ(GameStatistic::CurrentCoin(), 0);
    EXPECT_EQ(GameStatistic::CurrentBestClassicScore(), 0);
    EXPECT_EQ(GameStatistic::CurrentBall(), 0);
    int coinEvents = 0;
    GameStatistic::OnCoinChange += [&] { ++coinEvents; };
    GameStatistic::SetCoin(40);
    // Writing back the same amount still raises the event, hence two events for one real change.
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    EXPECT_EQ(coinEvents, 2);
    EXPECT_EQ(Prefs::GetInt("Star"), 40);

    FakeServer server;
    server.coins = 900;
    GameStatistic::serverProgress = &server;
    // The login flag switches the statistics over at once: the next read gives the server's 900
    // and not the saved 40.
    BackendManager::isLogedIn = true;
    EXPECT_EQ(GameStatistic::CurrentCoin(), 900);
    GameStatistic::SetCoin(GameStatistic::CurrentCoin() - 100);
    GameStatistic::SetReward(false);
    GameStatistic::SetReward100(false);
    EXPECT_EQ(server.coins, 800);
    EXPECT_EQ(server.level, 1);
    EXPECT_EQ(server.hundred, 1);
    // The purchase of 100 went to the server alone; the local amount keeps its value from before
    // the login.
    EXPECT_EQ(Prefs::GetInt("Star"), 40);
    // Text that is not a number as a whole counts as 0: "12x" must not be read as 12.
    for (auto [text, value] : {std::pair{"", 0}, {"abc", 0}, {"12x", 0}, {"345", 345}}) {
        server.today = text;
        EXPECT_EQ(GameStatistic::todaySavedScore(), value) << text;
    }
    GameStatistic::SetTodaySavedScore(77);
    EXPECT_EQ(server.today, "77");

    // The server is still attached, so the flag alone decides. The reward reads 0 because the
    // earlier one was counted on the server.
    BackendManager::isLogedIn = false;
    EXPECT_EQ(GameStatistic::CurrentCoin(), 40);
    EXPECT_EQ(GameStatistic::CurrentReward(), 0);
    GameStatistic::SetTodaySavedScore(5);
    EXPECT_EQ(Prefs::GetInt(HashConst::todayLevelBest()), 5);
}

TEST_F(CoreTest, BallCountOfALevelReadsTheStoreAndWritesNothing) {
    Prefs::SetInt("BallLevelMode4", 30);
    std::size_t keys = store->size();
    int events = 0;
    GameStatistic::OnBallChange += [&] { ++events; };
    // The saved 30 plus the extra 2 gives 32. Level 5 has no key, so it gives 0, and asking for it
    // must not create one. Each call raises one ball event.
    EXPECT_EQ(GameStatistic::SetCurrentBallLevel(4, 2), 32);
    EXPECT_EQ(GameStatistic::SetCurrentBallLevel(5, 0), 0);
    EXPECT_EQ(store->size(), keys);
    EXPECT_EQ(events, 2);
}

TEST(HashConstTest, TodaysKeyCarriesTheLocalDateOfTheRun) {
    eng::Log::SetEcho(false);
    // The clock must be fixed before the scene is made, because the key takes its date once per
    // run and a scene's life counts as a run here.
    ASSERT_TRUE(eng::Clock::SetFixed("2026-12-23T23:30:00+07:00"));
    {
        eng::Scene scene;
        EXPECT_EQ(HashConst::todayLevelBest(), "TotalLevelBest12/23/26");
        // Fixed for the rest of the run, even past midnight.
        ASSERT_TRUE(eng::Clock::SetFixed("2027-01-04T00:10:00+07:00"));
        EXPECT_EQ(HashConst::todayLevelBest(), "TotalLevelBest12/23/26");
    }
    // Made after the first scene has gone out of scope, so the date is taken anew. At +07:00, ten
    // past midnight on 4 January is still 3 January in UTC, so 01/04 proves that the local date is
    // used.
    eng::Scene nextRun;
    EXPECT_EQ(HashConst::todayLevelBest(), "TotalLevelBest01/04/27");
    // Gives the real clock back, so later tests do not run at a fixed time.
    eng::Clock::UseRealClock();
    EXPECT_EQ(HashConst::Key(HashConst::BlockID, 12), "BlockID12");
}
