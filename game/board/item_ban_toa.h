// ItemBanToa: the spread shooter. Each ball that enters it leaves at the game's ball speed
// along the next of its end points (from where it is), so successive balls fan out.
#pragma once
#include <vector>

#include "game/board/item.h"

namespace eng {
class Transform;
}  // namespace eng

namespace game {

class ItemBanToa : public Item {
public:
    eng::Transform* startPoint = nullptr;
    std::vector<eng::Transform*> endPoint;
    int index = 0;  // the end point used next

    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
