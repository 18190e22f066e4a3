// ItemBombTNT: marks the TNT bomb of the TNT booster as a board piece. It has no behaviour of
// its own: the bomb's Item_TNT makes the blast when its fuse animation ends.
#pragma once
#include "game/board/item.h"

namespace game {

class ItemBombTNT : public Item {};

}  // namespace game
