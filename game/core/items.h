// Booster kinds. The name of each value is also the store key of its logged-out stock.
#pragma once
#include <cstdint>

namespace game {

enum class Items : std::int32_t {
    TNT = 0,
    Laze = 1,
    Thunder = 2,
    _100 = 3,
    Bar = 4,
};

inline constexpr int kItemsCount = 5;

// "TNT", "Laze", "Thunder", "_100", "Bar"; "" for a value outside the enumeration.
const char* ItemsName(Items item);

}  // namespace game
