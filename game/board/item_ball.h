// ItemBall: the extra-ball item. A ball passing through collects it: a falling token shows the
// gain and the launcher gets one more ball at the end of the turn.
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "engine/time/routine.h"
#include "game/board/item.h"

namespace eng {
class TextRenderer;
}

namespace game {

class ItemBall : public Item {
public:
    std::vector<eng::Sprite> sprites;  // the look for ball value 1 at 0, for value 2 at 1
    eng::TextRenderer* valueText = nullptr;  // shows what it gives: "+1", "+2"
    bool isBlockLevelAlive = false;    // level mode: already collected

    void Init() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnHitBall() override;
    void DoExplosion() override;

private:
    eng::Routine ShowValueAtEndOfFrame();
};

}  // namespace game
