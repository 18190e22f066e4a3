// ItemData: one ball skin of the shop: its index (stored under "CurrentBall" when chosen, and
// the suffix of its unlock key "BallUnlock" + id), whether it is unlocked, and its picture.
#pragma once
#include "game/shop/ball_skin.h"

namespace game {

struct ItemData {
    int id = 0;
    bool isUnlock = false;
    BallSkin main;
};

// The skin records the shop is built from, in skin order (ids still 0: the shop numbers them).
std::vector<ItemData> ShopItemDatas();

}  // namespace game
