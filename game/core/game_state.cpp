/*
 * Turns a GameState into the text of its enumerator, returned as a string literal that the caller
 * must not free.
 */
#include "game/core/game_state.h"

namespace game {

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::IDLE: return "IDLE";
        case GameState::INIT_CLASSIC: return "INIT_CLASSIC";
        case GameState::PREPLAY: return "PREPLAY";
        case GameState::PLAY: return "PLAY";
        case GameState::PAUSE: return "PAUSE";
        case GameState::RESTART: return "RESTART";
        case GameState::GAMEOVER: return "GAMEOVER";
        case GameState::CONTINEUPLAY: return "CONTINEUPLAY";
        case GameState::INIT_LEVEL: return "INIT_LEVEL";
        case GameState::INIT_100BALLS: return "INIT_100BALLS";
    }
    // Reached only by a number cast to GameState that matches no enumerator, such as 10.
    return "UNKNOWN";
}

}  // namespace game
