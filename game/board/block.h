// Block: a numbered brick. Counts ball hits down, takes laser damage, explodes (with the blast
// of its boom kind) and scores; coloured by its hit band, in one of five shapes.
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"
#include "engine/time/routine.h"
#include "game/board/item.h"

namespace eng {
class TextRenderer;
class GameObject;
class Collider2D;
}  // namespace eng

namespace game {

class Block : public Item {
public:
    int hitsRemaining = 5;
    eng::TextRenderer* text = nullptr;  // shows hitsRemaining (found among the children)

    std::vector<eng::Color> colors;            // the palette, by hit band
    std::vector<eng::Color> safeColors;        // the same bands told apart under colour blindness
    std::vector<eng::Sprite> blockShape;       // main sprite of each shape (0 is the square)
    std::vector<eng::Sprite> shapeOuntLine;    // outline sprite of each shape
    std::vector<eng::Sprite> blockInside;      // inner sprite of each shape
    std::vector<eng::Collider2D*> colliders;   // the collider that matches each shape
    eng::SpriteRenderer* boomSpriteRdr = nullptr;
    std::vector<eng::Sprite> boomSprite;       // marker of boom kind k at k - 1
    std::vector<eng::Vec2> boomSpriteSize;     // drawn size of each marker (optional)
    eng::GameObject* bombFire = nullptr;       // shown while the brick has a boom kind
    eng::Template dectectHorizontal;           // row blast
    eng::Template dectectVirtical;             // column blast

    // Switching a brick off in classic mode scores 1; the board turns this off while it clears
    // pieces for bookkeeping (a new game, a restored board's broken pieces).
    static inline bool scoreOnSwitchOff = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    void SetHits(int hits) override;
    void UpdateSprite(int shapeIndex);
    // Laser damage: 3 hits, saved hits untouched.
    void DoLaze();
    // Effect, score, destroy bookkeeping and the blast; the caller gives it back to the pool.
    void DoExplosion() override;
    void OnBlockDestroy();

    // The brick's boom kind: the saved entry's in classic mode, the layout's in level mode,
    // none in 100-balls mode.
    int BoomKind() const;
    // Shows the marker of the boom kind (the board has set id by then).
    void UpdateBoomMarker();
    // Label and palette colour of the current hit band.
    void UpdateVisualState();

private:
    eng::Routine MarkerAtEndOfFrame();
    void RandomColor();
    // Colours the brick; its number turns dark on a light colour and stays white on a dark one.
    void ApplyColor(eng::Color c);
    // The palette in use: safeColors when the colour-blind palette is on (and set), else colors.
    const std::vector<eng::Color>& Palette() const;
    void DoBoom(int kind);
    void SpawnBlast(const eng::Template& blast, float length, float rotation);
    void MarkDestroyed();
};

}  // namespace game
