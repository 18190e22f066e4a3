// ItemCannon: a ball that enters the cannon is put at its mouth and shot out along the barrel
// at the game's ball speed. It keeps no state: every ball leaves the same way.
#pragma once
#include "game/board/item.h"

namespace eng {
class Transform;
}  // namespace eng

namespace game {

class ItemCannon : public Item {
public:
    eng::Transform* pointA = nullptr;  // the barrel's back
    eng::Transform* pointB = nullptr;  // its mouth

    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
