// GameCoreManager: the game-state machine. Holds the current and previous GameState, the play
// mode and the praise state; fans every change out to one hook per state and applies the
// global effects of a state (time scale, killing tweens, the play mode, the start sound, the
// end-of-game uploads). A component on the GameManager object; reached through static calls.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "game/core/game_state.h"

namespace game {

class BallLauncher;

class GameCoreManager : public eng::Component {
public:
    static inline GameCoreManager* instance = nullptr;

    GameState currentState = GameState::IDLE;
    GameState lastState = GameState::IDLE;
    UserState currentPlayState = UserState::NONE;
    UserState lastPlayState = UserState::NONE;
    game::BallLauncher* ballLauncher = nullptr;  // set in the scene

    // 0 classic, 1 level, 2 100 balls.
    static inline int playeMode = 0;

    static inline eng::Hook<GameState> OnGameStateChange;
    static inline eng::Hook<> ActionOnIdle;
    static inline eng::Hook<> ActionOnInitClassicMode;
    static inline eng::Hook<> ActionOnInitLevelMode;
    static inline eng::Hook<> ActionOnInit100BallMode;
    static inline eng::Hook<> ActionOnPrePlay;
    static inline eng::Hook<> ActionOnPlay;
    static inline eng::Hook<> ActionOnPause;
    static inline eng::Hook<> ActionOnRestartGame;
    static inline eng::Hook<> ActionOnGameOver;
    static inline eng::Hook<UserState> OnPlayStateChange;

    // The game state. Writing the current value again changes nothing and raises nothing.
    static GameState GAMESTATE();
    static void SetGAMESTATE(GameState v);
    static GameState LASTSTATE();
    // The praise state; every write raises OnPlayStateChange, even of the same value.
    static UserState PLAYSTATE();
    static void SetPLAYSTATE(UserState u);
    // The launcher set in the scene.
    static game::BallLauncher* BallLauncher();

    // Wipes the saved classic game from the store.
    void ResetData();
    // Restarts the current play mode.
    void RestartEvent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~GameCoreManager() override { GameCoreManager::OnDestroy(); }

private:
    eng::Routine StartUp();
    void OnGameStateChanged(GameState st);
    eng::HookId stateHandler_ = 0;
};

}  // namespace game
