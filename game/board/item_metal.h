// Item_Metal: a metal block of a layout. Solid: balls bounce off it with a ring; nothing
// breaks it (no hits, no laser damage, no blast). The board removes it when the game ends.
#pragma once
#include "game/board/item.h"

namespace game {

class Item_Metal : public Item {
public:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
