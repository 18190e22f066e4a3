// ItemStar: the star item, worth one coin when a ball passes through it.
#pragma once
#include "game/board/item.h"

namespace game {

class ItemStar : public Item {
public:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    // The burst of the star (replaces the base behaviour).
    void OnHitBall() override;
    void DoExplosion() override { Collect(); }

private:
    void Collect();
};

}  // namespace game
