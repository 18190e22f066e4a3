// Block: a numbered brick. Counts ball hits down, takes laser damage, explodes (with the blast
// of its boom kind) and scores; coloured by its hit band, in one of five shapes.
#pragma once
#include "game/board/item.h"

namespace eng {
class TextRenderer;
class GameObject;
}  // namespace eng

namespace game {

class Block : public Item {
public:
    int hitsRemaining = 5;
    eng::TextRenderer* text = nullptr;  // shows hitsRemaining

    void SetHits(int hits) override;
    void UpdateSprite(int shapeIndex);
    void DoLaze();                 // 3 damage
    void DoExplosion() override;   // effect, score, blast; the caller gives it back to the pool
    void OnBlockDestroy();
    // The brick's boom kind: the saved entry's in classic mode, the layout's in level mode.
    int BoomKind() const;
};

}  // namespace game
