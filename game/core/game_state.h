// What the game is doing (GameState) and the praise shown during play (UserState).
#pragma once
#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
    IDLE = 0,          // in the menus, no game running
    INIT_CLASSIC = 1,  // set up a classic game; passes on to PLAY at once
    PREPLAY = 2,       // a level waits behind its tips panel
    PLAY = 3,
    PAUSE = 4,
    RESTART = 5,       // handled, entered by nothing
    GAMEOVER = 6,
    CONTINEUPLAY = 7,  // handled (time scale only), entered by nothing
    INIT_LEVEL = 8,    // set up the level GameStatistic::CurrentLevel(); the board then sets PLAY
    INIT_100BALLS = 9, // set up a 100-balls game; passes on to PLAY at once
};

// Index of the praise text and sound; NONE hides the text.
enum class UserState : std::int32_t {
    NONE = 0,
    GOOD = 1,
    GREAT = 2,
    AMAZING = 3,
    AWESOME = 4,
    WELDONE = 5,
    YOUWIN = 6,
};

// Names as written in logs and the driver's state answer.
const char* GameStateName(GameState s);

}  // namespace game
