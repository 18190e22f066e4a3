/*
 * Keeps the game state, and lets any code read or change it through static calls that resolve to
 * the scene's component or to a detached stand-alone object. A write to the state records the
 * previous one and raises OnGameStateChange; the component listens to that same hook and answers
 * with the time scale, the play mode and the hook of the new state. Some answers write the state
 * again, so one change can run inside another. Restarting clears the saved values first and then
 * enters the init state of the current mode.
 */
#include "game/core/game_core_manager.h"

#include <memory>

#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball_launcher.h"
#include "game/board/classic_start.h"
#include "game/board/saved_board.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/online/backend_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Prefs;

namespace {
// Holds the state when the scene has no state machine (tests of single parts).
std::unique_ptr<GameCoreManager> detached;

// Resolves the object behind the static calls, so they never meet a null pointer. The detached
// object gets no Awake or Start: state changes on it are recorded and raised, but
// OnGameStateChanged is not subscribed and its effects do not happen.
GameCoreManager& Core() {
    if (GameCoreManager::instance) return *GameCoreManager::instance;
    if (!detached) detached = std::make_unique<GameCoreManager>();
    return *detached;
}

void PlayStartSound() {
    if (AudioManager::instance) AudioManager::PlayOneShot(AudioManager::instance->startClip);
}
}  // namespace

// The hooks are static and outlive a scene, so they are cleared here along with the state; a
// subscriber left behind would be called after its owner is gone.
ENG_STATIC_RESET({
    GameCoreManager::instance = nullptr;
    detached.reset();
    GameCoreManager::playeMode = 0;
    GameCoreManager::OnGameStateChange.Clear();
    GameCoreManager::ActionOnIdle.Clear();
    GameCoreManager::ActionOnInitClassicMode.Clear();
    GameCoreManager::ActionOnInitLevelMode.Clear();
    GameCoreManager::ActionOnInit100BallMode.Clear();
    GameCoreManager::ActionOnPrePlay.Clear();
    GameCoreManager::ActionOnPlay.Clear();
    GameCoreManager::ActionOnPause.Clear();
    GameCoreManager::ActionOnRestartGame.Clear();
    GameCoreManager::ActionOnGameOver.Clear();
    GameCoreManager::OnPlayStateChange.Clear();
    UIManager::isBtnClicking = false;
});

// From here on the static calls reach this component; a state already written to the detached
// object is not carried over.
void GameCoreManager::Awake() {
    instance = this;
    eng::Time::SetTargetFrameRate(300);
    eng::Tweens::SetCapacity(1000, 1000);
}

void GameCoreManager::Start() { StartCoroutine(StartUp()); }

eng::Routine GameCoreManager::StartUp() {
    eng::Time::SetTimeScale(1);
    stateHandler_ = OnGameStateChange.Subscribe([this](GameState st) { OnGameStateChanged(st); });
    // The co_await is what makes this function a coroutine; no work follows it.
    co_await eng::EndOfFrame();
}

// Also called by the destructor. Zeroing the id makes the second call harmless, and the comparison
// keeps a newer component's pointer intact.
void GameCoreManager::OnDestroy() {
    if (stateHandler_) OnGameStateChange.Unsubscribe(stateHandler_);
    stateHandler_ = 0;
    if (instance == this) instance = nullptr;
}

GameState GameCoreManager::GAMESTATE() { return Core().currentState; }

// Both fields are updated before the hook is raised, so subscribers already read the new state and
// the right LASTSTATE. A subscriber may call this again; the inner change is then delivered in
// full before the outer one returns.
void GameCoreManager::SetGAMESTATE(GameState v) {
    GameCoreManager& c = Core();
    if (v == c.currentState) return;
    c.lastState = c.currentState;
    c.currentState = v;
    OnGameStateChange.Invoke(v);
}

GameState GameCoreManager::LASTSTATE() { return Core().lastState; }

UserState GameCoreManager::PLAYSTATE() { return Core().currentPlayState; }

void GameCoreManager::SetPLAYSTATE(UserState u) {
    GameCoreManager& c = Core();
    c.lastPlayState = c.currentPlayState;
    c.currentPlayState = u;
    OnPlayStateChange.Invoke(u);
}

// Inside the class the name BallLauncher means this method, so the type is written with its
// namespace.
game::BallLauncher* GameCoreManager::BallLauncher() { return Core().ballLauncher; }

void GameCoreManager::OnGameStateChanged(GameState st) {
    switch (st) {
        case GameState::IDLE:
            eng::Time::SetTimeScale(1);
            ActionOnIdle.Invoke();
            break;
        case GameState::INIT_CLASSIC:
            eng::Time::SetTimeScale(1);
            // Set before the hook and before PLAY, because subscribers and the PLAY case below
            // read the mode.
            playeMode = 0;
            ActionOnInitClassicMode.Invoke();
            // Runs the whole PLAY case before returning, so the start sound follows the PLAY
            // hooks; LASTSTATE is then INIT_CLASSIC.
            SetGAMESTATE(GameState::PLAY);
            PlayStartSound();
            break;
        case GameState::PREPLAY:
            ActionOnPrePlay.Invoke();
            break;
        case GameState::PLAY:
            eng::Time::SetTimeScale(1);
            if (playeMode == 0) ClassicStart::MarkEnded(false);
            ActionOnPlay.Invoke();
            break;
        case GameState::PAUSE:
            ActionOnPause.Invoke();
            break;
        case GameState::RESTART:
            eng::Time::SetTimeScale(1);
            ActionOnRestartGame.Invoke();
            break;
        case GameState::GAMEOVER:
            eng::Time::SetTimeScale(1);
            // Old tweens are killed before the hooks run, so tweens that subscribers start for the
            // end of the game survive.
            eng::Tweens::KillAll(false);
            if (playeMode == 0) ClassicStart::MarkEnded(true);  // never offered for resuming
            if (playeMode == 1) {
                // The leaderboard's top-three request starts here once the leaderboard exists.
            }
            ActionOnGameOver.Invoke();
            BackendManager::ActionUpdateDataToServer.Invoke();
            break;
        case GameState::CONTINEUPLAY:
            eng::Time::SetTimeScale(1);
            break;
        case GameState::INIT_LEVEL:
            eng::Time::SetTimeScale(1);
            playeMode = 1;
            // Adding 0 changes no count; the call is made for the OnBallChange it raises.
            GameStatistic::SetCurrentBallLevel(GameStatistic::CurrentLevel(), 0);
            GameStatistic::SetLevelScore(true);
            ActionOnInitLevelMode.Invoke();
            PlayStartSound();
            break;
        case GameState::INIT_100BALLS:
            eng::Time::SetTimeScale(1);
            playeMode = 2;
            ActionOnInit100BallMode.Invoke();
            PlayStartSound();
            SetGAMESTATE(GameState::PLAY);
            break;
    }
}

void GameCoreManager::RestartEvent() {
    if (ballLauncher) ballLauncher->breakBall = true;
    ResetData();
    // The setter adds its argument, so a score of 37 becomes 37 - 37 = 0.
    GameStatistic::Set100BallScore(-GameStatistic::Mode100Score());
    switch (playeMode) {
        case 0:
            SetGAMESTATE(GameState::INIT_CLASSIC);
            // ResetData has zeroed the stored score without a hook; this call raises
            // OnClassicScoreChange, so listeners see the cleared score.
            GameStatistic::SetClassicScore(-GameStatistic::CurrentClassicScore());
            break;
        case 1: SetGAMESTATE(GameState::INIT_LEVEL); break;
        case 2: SetGAMESTATE(GameState::INIT_100BALLS); break;
        default: break;
    }
}

// Writes straight to the store and raises no hook, so labels do not follow by themselves. The best
// score is not among the keys written here.
void GameCoreManager::ResetData() {
    Prefs::SetInt(HashConst::FistTimeOpen, 0);
    Prefs::SetInt(HashConst::SpawnedRow, 0);
    // Every entry's keys go (they read 0 afterwards), whatever the stored size says.
    SavedBoard::WipeEntries();
    Prefs::SetInt(HashConst::SpawnedRow, 0);
    Prefs::SetInt(HashConst::BallCalssicMode, 0);
    Prefs::SetInt(HashConst::CurrentScore, 0);
    // The selected ball skin is the player's choice, not part of the game: it stays.
}

}  // namespace game
