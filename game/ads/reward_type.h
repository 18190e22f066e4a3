// RewardType: what the next rewarded video pays for.
#pragma once
#include <cstdint>

namespace game {

enum class RewardType : std::int32_t {
    ContinuePlayClassic = 0,
    ContinuePlayLevel = 1,
    Bonus10Star = 2,
    Bonus25Star = 3,
    Bonus30Star = 4,  // offered from the menu and the game-over panel; pays 20
    AdsToUnlockBall = 5,
    None = 6,
};

const char* RewardTypeName(RewardType type);

}  // namespace game
