/*
 * Reads and changes the player's counters and raises a hook after a write, so labels can follow
 * without polling. Coins, reward counters and today's score live in the server copy while a player
 * is logged in and in the local store otherwise, a choice made afresh at every call. The classic
 * score, ball skin and thunder count use the store alone, while the level and 100-balls values
 * stay in memory. Several setters add their argument instead of replacing the value, so a counter
 * is cleared by adding its own negative.
 */
#include "game/core/game_statistic.h"

#include <charconv>
#include <memory>

#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/core/saturating_add.h"
#include "game/core/server_progress.h"
#include "game/online/backend_manager.h"

namespace game {

using eng::Prefs;

namespace {
std::unique_ptr<GameStatistic> detached;
}  // namespace

// GameStatistic names this struct as a friend, which gives it access to the private instance
// pointer. It stands outside the unnamed namespace because the friend declaration means
// game::GameStatisticReset.
struct GameStatisticReset {
    static void Run() {
        GameStatistic::instance = nullptr;
        detached.reset();
        GameStatistic::scoreLevel = 0;
        GameStatistic::timeContinuePlayClassicMode = 0;
        GameStatistic::timeContinuePlayLevelMode = 0;
        // These prices repeat the defaults in the class; change both together, or a reset brings
        // the old price back.
        GameStatistic::tntPrice = 200;
        GameStatistic::lazePrice = 100;
        GameStatistic::_100Price = 100;
        GameStatistic::thunderPrice = 100;
        GameStatistic::barPrice = 100;
        GameStatistic::serverProgress = nullptr;
        GameStatistic::OnCoinChange.Clear();
        GameStatistic::OnClassicScoreChange.Clear();
        GameStatistic::OnNewBestClassic.Clear();
        GameStatistic::On100BallScoreChange.Clear();
        GameStatistic::OnUseThunder.Clear();
        GameStatistic::OnBallChange.Clear();
        GameStatistic::OnLevelScoreChange.Clear();
        GameStatistic::OnSelectBall.Clear();
        GameStatistic::OnLevelChange.Clear();
        GameStatistic::actionScoreToday.Clear();
    }
};

ENG_STATIC_RESET({ GameStatisticReset::Run(); });

void GameStatistic::Awake() { instance = this; }

void GameStatistic::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Before a component wakes, or after it is destroyed, the instance fields come from the detached
// object with its default values; nothing is copied between the two.
GameStatistic& GameStatistic::Self() {
    if (instance) return *instance;
    if (!detached) detached = std::make_unique<GameStatistic>();
    return *detached;
}

// Needs both the log-in flag and a server copy; logged in with a null serverProgress still means
// the local store. A log-in during play switches the source at the next call, with no values moved
// here.
bool GameStatistic::UsesServer() { return BackendManager::isLogedIn && serverProgress; }

// Coins.
int GameStatistic::CurrentCoin() {
    return UsesServer() ? serverProgress->coin() : Prefs::GetInt(HashConst::Coin);
}

// The amount is stored as given, so a caller that spends coins checks the balance first.
void GameStatistic::SetCoin(int value) {
    if (UsesServer())
        serverProgress->SetCoin(value);
    else
        Prefs::SetInt(HashConst::Coin, value);
    OnCoinChange.Invoke();
}

// Classic score.
int GameStatistic::CurrentClassicScore() { return Prefs::GetInt(HashConst::CurrentScore); }

// With 120 stored and a best of 140, adding 30 stores 150, raises the score hook and then lifts
// the best to 150. Subscribers to the score hook therefore still read the old best.
void GameStatistic::SetClassicScore(int value) {
    Prefs::SetInt(HashConst::CurrentScore, SaturatingAdd(CurrentClassicScore(), value));
    OnClassicScoreChange.Invoke();
    // Every score is a candidate for the best, the points of a game's last break included, so
    // the best never shows (or is saved) below the score.
    if (CurrentClassicScore() > CurrentBestClassicScore()) SetNewBest();
}

int GameStatistic::CurrentBestClassicScore() { return Prefs::GetInt(HashConst::BestScore); }

// Copies the current score without comparing; called while the score is below the best, it would
// lower the best.
void GameStatistic::SetNewBest() {
    Prefs::SetInt(HashConst::BestScore, CurrentClassicScore());
    OnNewBestClassic.Invoke();
}

// 100 balls.
int GameStatistic::Mode100Score() { return Self()._100ballScore; }

void GameStatistic::Set100BallScore(int value) {
    Self()._100ballScore = SaturatingAdd(Self()._100ballScore, value);
    On100BallScoreChange.Invoke();
}

// Level.
int GameStatistic::CurrentLevel() { return Self().currentLevel; }

void GameStatistic::SetCurrentLevel(int level) {
    Self().currentLevel = level;
    OnLevelChange.Invoke();
}

// Without reset each call is worth exactly one point.
void GameStatistic::SetLevelScore(bool reset) {
    scoreLevel = reset ? 0 : SaturatingAdd(scoreLevel, 1);
    OnLevelScoreChange.Invoke();
}

int GameStatistic::SetCurrentBallLevel(int level, int valueAdd) {
    // Level 3 reads the key "BallLevelMode3".
    int n = SaturatingAdd(Prefs::GetInt(HashConst::Key(HashConst::BallLevelMode, level)), valueAdd);
    OnBallChange.Invoke();
    return n;
}

// Reward counters.
int GameStatistic::CurrentReward() {
    return UsesServer() ? serverProgress->levelStatus() : Prefs::GetInt(HashConst::rewardLevel);
}

void GameStatistic::SetReward(bool reset) {
    // The new value is worked out from the same source it is written back to: a count of 2 becomes
    // 3, or 0 on reset.
    int v = reset ? 0 : SaturatingAdd(CurrentReward(), 1);
    if (UsesServer())
        serverProgress->SetLevelStatus(v);
    else
        Prefs::SetInt(HashConst::rewardLevel, v);
}

int GameStatistic::Current100Reward() {
    return UsesServer() ? serverProgress->hundredStatus() : Prefs::GetInt(HashConst::reward100);
}

void GameStatistic::SetReward100(bool reset) {
    int v = reset ? 0 : SaturatingAdd(Current100Reward(), 1);
    if (UsesServer())
        serverProgress->SetHundredStatus(v);
    else
        Prefs::SetInt(HashConst::reward100, v);
}

// Today's score.
int GameStatistic::todaySavedScore() {
    // The store key holds the date, so a key for a new day has no value yet and reads 0.
    if (!UsesServer()) return Prefs::GetInt(HashConst::todayLevelBest());
    std::string text = serverProgress->todayScoreText();
    int v = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number that fits an int: "250" gives 250, while "12a", an empty
    // text or a number too large gives 0.
    if (err != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

// Replaces the value without comparing; a caller that wants to keep the higher score tests that
// first.
void GameStatistic::SetTodaySavedScore(int value) {
    if (UsesServer())
        serverProgress->SetTodayScoreText(std::to_string(value));
    else
        Prefs::SetInt(HashConst::todayLevelBest(), value);
    actionScoreToday.Invoke();
}

// Ball skin.
int GameStatistic::CurrentBall() { return Prefs::GetInt(HashConst::CurrentBall); }

void GameStatistic::SetCurrentBall(int value) {
    Prefs::SetInt(HashConst::CurrentBall, value);
    OnSelectBall.Invoke();
}

// Thunder.
int GameStatistic::CurrentThunder() { return Prefs::GetInt(HashConst::ThunderCount); }

// A negative count takes away, and the hook is raised in both directions.
void GameStatistic::ThunderCountChange(int count) {
    Prefs::SetInt(HashConst::ThunderCount, SaturatingAdd(CurrentThunder(), count));
    OnUseThunder.Invoke();
}

// Praise: each level shows once per turn, nothing past 30.
void GameStatistic::PlayState(bool reset) {
    GameStatistic& s = Self();
    // Reset clears only the counter; the praise state keeps its last value and no hook is raised.
    if (reset) {
        s.stateScore = 0;
        return;
    }
    s.stateScore += 1;
    // Exact matches make each step fire once: the second call gives GOOD, the third and fourth
    // nothing, the fifth GREAT.
    switch (s.stateScore) {
        case 2: GameCoreManager::SetPLAYSTATE(UserState::GOOD); break;
        case 5: GameCoreManager::SetPLAYSTATE(UserState::GREAT); break;
        case 15: GameCoreManager::SetPLAYSTATE(UserState::AMAZING); break;
        case 25: GameCoreManager::SetPLAYSTATE(UserState::AWESOME); break;
        case 30: GameCoreManager::SetPLAYSTATE(UserState::WELDONE); break;
        default: break;
    }
}

// Read through Self, so values set on the scene's component win; the detached object gives 10, 5
// and 1 for these three.
float GameStatistic::StartVelocity() { return Self().startVelocity; }
float GameStatistic::DotballSpeed() { return Self().dotballSpeed; }
float GameStatistic::TimeUIAnimation() { return Self().timeUIAnimation; }

}  // namespace game
