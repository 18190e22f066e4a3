// ItemBlackHole: a black hole of a layout. A ball that falls into one comes out of its partner
// (the first two holes of a layout form the pair); the ball keeps its speed and direction.
#pragma once
#include "game/board/item.h"

namespace game {

class ItemBlackHole : public Item {
public:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
