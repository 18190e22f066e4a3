// Boss: the big piece of boss levels. Takes a thousand ball hits, laser damage of 3, and is
// cleared from the level's list when it goes. A ball that finishes it destroys the object for
// good; a laser or a bomb gives it back to the pool.
#pragma once
#include "game/board/item.h"

namespace eng {
class TextRenderer;
}  // namespace eng

namespace game {

class Boss : public Item {
public:
    int totalHit = 1000;                // hits still needed
    eng::TextRenderer* txt = nullptr;   // shows totalHit (found among the children when unset)

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    // A new fight: this many hits to go, shown on the label.
    void SetHits(int hits) override {
        totalHit = hits;
        ShowHits();
    }

    // Laser damage: 3 hits; at 3 or fewer left the boss is cleared and goes back to the pool.
    void DoLaze();
    // Cleared from the level (the caller gives it back to the pool).
    void DoExplosion() override;

private:
    void ShowHits();
};

}  // namespace game
