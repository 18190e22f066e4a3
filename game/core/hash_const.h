// HashConst: every key under which the game keeps a value in the key-value store.
// A key "+ i" is the text followed by the decimal digits of i: HashConst::Key(BlockID, 3)
// is "BlockID3".
#pragma once
#include <string>

namespace game {

struct HashConst {
    static inline const std::string FistTimeOpen = "fistTimePlayGame";
    static inline const std::string SpawnedRow = "SpawnedRow";
    static inline const std::string BlockSpawnedSize = "BlockSpawnedSize";
    static inline const std::string BlockID = "BlockID";
    static inline const std::string BlockIDX = "BlockIDX";
    static inline const std::string BlockIDY = "BlockIDY";
    static inline const std::string BlockIDZ = "BlockIDZ";
    static inline const std::string BlockIDHit = "BlockIDHit";
    static inline const std::string BlockIDAlive = "BlockIDAlive";
    static inline const std::string ItemType = "ItemType";
    static inline const std::string BlockShape = "BlockShape";
    static inline const std::string CurrentCollum = "Collum";
    static inline const std::string BoomType = "BoomType";
    static inline const std::string BallItem = "BallItem";
    static inline const std::string CurrentRow = "CurrentRow";
    static inline const std::string LevelItemType = "LevelItemType";
    static inline const std::string LevelItemBoomType = "LevelItemBoom";
    static inline const std::string BallCalssicMode = "TotalBall";
    static inline const std::string Ball100Mode = "Ball100Mode";
    static inline const std::string BallLevelMode = "BallLevelMode";
    static inline const std::string CurrentScore = "CurrentScore";
    static inline const std::string BestScore = "BestScore";
    static inline const std::string Coin = "Star";
    static inline const std::string ThunderCount = "ThunderCount";
    static inline const std::string Sound = "Sound";
    static inline const std::string RootPos = "RootX";
    static inline const std::string CurrentBall = "CurrentBall";
    static inline const std::string BallUnlock = "BallUnlock";
    static inline const std::string LevelUnlock = "LevelUnlock";
    static inline const std::string LevelStar = "LevelStar";
    static inline const std::string CurrentLevel = "CurrentLevel";
    static inline const std::string LevelShape = "LevelShape";
    static inline const std::string rewardLevel = "RewardLevel";
    static inline const std::string reward100 = "Reward100";
    // Look settings (integers, 1 = on): bands in colours told apart under colour-vision
    // deficiencies; no flashes, sweeping lights or sliding panels.
    static inline const std::string ColorBlindPalette = "ColorBlindPalette";
    static inline const std::string ReducedMotion = "ReducedMotion";

    // "TotalLevelBest" + the local date "MM/dd/yy" of the moment the table was first used;
    // the same text for the rest of the run (a new scene starts a new run).
    static const std::string& todayLevelBest();

    // Key text followed by the decimal digits of i.
    static std::string Key(const std::string& text, int i) { return text + std::to_string(i); }
};

}  // namespace game
