/*
 * Maps each RewardType to its enumerator's name as a string literal, which the caller need not
 * free.
 */
#include "game/ads/reward_type.h"

namespace game {

const char* RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::ContinuePlayClassic: return "ContinuePlayClassic";
        case RewardType::ContinuePlayLevel: return "ContinuePlayLevel";
        case RewardType::Bonus10Star: return "Bonus10Star";
        case RewardType::Bonus25Star: return "Bonus25Star";
        case RewardType::Bonus30Star: return "Bonus30Star";
        case RewardType::AdsToUnlockBall: return "AdsToUnlockBall";
        case RewardType::None: return "None";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to RewardType.
    return "None";
}

}  // namespace game
