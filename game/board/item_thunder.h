// ItemThunder: the thunder item. The first ball through it in its life calls lightning down
// on up to three random level bricks: a bolt from the item to each, and each brick explodes
// one second later. It stays on the board, spent, until the board removes it.
#pragma once
#include "game/board/item.h"

namespace game {

class ItemThunder : public Item {
public:
    bool isActive = false;  // fired in this life

    // Dimmed while spent (scene value; optional).
    eng::GameObject* chargedLook = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnHitBall() override;
};

}  // namespace game
