// SaturatingAdd: a + b for the stored counters (scores, coins, ball counts, entry numbers),
// held at INT_MAX or INT_MIN instead of wrapping round.
#pragma once
#include <limits>

namespace game {

constexpr int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game
