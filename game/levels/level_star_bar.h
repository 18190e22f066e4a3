// LevelStarBar: the star bar of a level game. The board sets its maximum to the number of
// bricks it placed; every brick destroyed advances it by one. The first star lights at 30 % of
// the maximum, the second at 60 % (each tested against the value before the step, once per
// game), the third when the level is cleared. A star is recorded as the level's star count
// only while the player is on the furthest level reached. The in-game display paints itself
// from the fields and the two hooks.
#pragma once
#include "engine/scene/hook.h"

namespace game {

class LevelStarBar {
public:
    static inline int maxValue = 0;
    static inline int value = 0;      // the bar's shown value
    static inline int slideValue = 0;  // bricks destroyed this game
    static inline bool check1 = false, check2 = false;
    static inline int starsLit = 0;   // stars lit in this game (0..3)

    static inline eng::Hook<> OnBarChange;        // value or maximum changed
    static inline eng::Hook<int> OnStarProcess;  // star trigger 0, 1, 2 lit

    // A new bar: maximum n, value 0, no star lit.
    static void SetSliderMaxValue(int n);
    static void SetSliderValue(int v);
    // Lights star t; with save, stores t + 1 as the current level's star count.
    static void SetLevelStarProcess(int t, bool save);
    // The first and second marks for the current maximum.
    static int FirstMark() { return maxValue * 3 / 10; }
    static int SecondMark() { return maxValue * 6 / 10; }
};

}  // namespace game
