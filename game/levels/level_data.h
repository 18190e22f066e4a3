// LevelData: one entry of the level catalogue.
#pragma once

namespace game {

struct LevelData {
    int levelID = 0;     // normal: its number among the normal levels (0-based); special: its index
    int specialID = 0;   // special: its number among the special levels (1-based); else 0
    bool isUnlock = false;
    bool isSpecialLevel = false;
    bool containBoss = false;
    int currentStar = 0;  // 0..3
};

}  // namespace game
