// ItemRotateBar: the rotating bar of a layout, a solid obstacle that balls bounce off. Its
// object carries a JustRotate that turns it (the layout sets the speed, 50 or -50).
#pragma once
#include "game/board/item.h"

namespace game {

class JustRotate;

class ItemRotateBar : public Item {
public:
    // The turning component on the same object (found when created).
    JustRotate* rotate = nullptr;

    void Awake() override;
    // A layout's '5' turns the bar at 50 degrees a second, '6' at -50.
    void SetLayoutType(char type) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
