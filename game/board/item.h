// Item: the base of every board piece (bricks, the boss and the items). A component on a pooled
// clone of a template; the board places it, sets its id and hits, and gives it back to the pool.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {
class SpriteRenderer;
class Animator;
}  // namespace eng

namespace game {

class Item : public eng::Component {
public:
    // Saved-board entry number in classic mode, token index of the layout in level mode.
    int id = 0;
    // The board's last pass over its list that met this clone (one visit per clone).
    std::uint32_t listedMark = 0;

    eng::SpriteRenderer* spriteRenderer = nullptr;  // main sprite (own renderer when not set)
    eng::SpriteRenderer* outLine = nullptr;
    eng::SpriteRenderer* spriteInside = nullptr;    // may be absent
    eng::Animator* animator = nullptr;              // optional: "onBlockHit" on a hit
    std::vector<std::function<void()>> onHitEvent;  // callbacks bound in the scene
    eng::Template breakParticle;                    // explosion effect (unset: no build)
    eng::Template bombParticle;                     // used once when inBombList is set

    int blockLevelAlive = 0;  // level mode: 1 once destroyed
    int blockLevelRow = 0;    // level mode: row, negative while waiting above the field
    int blockLevelCol = 0;    // level mode: column 0..8
    int itemLazeAlive = 0;    // lasers: 1 once fired
    bool inBombList = false;
    bool isBoss = false;

    void Awake() override;
    // Switched on: runs Init() unless a subclass has its own switched-on behaviour.
    void OnEnable() override { Init(); }

    virtual void Init() {}
    // Hit callbacks, then the "onBlockHit" animation while the piece is on.
    virtual void OnHitBall();
    virtual void SetHits(int /*hits*/) {}
    virtual void DoExplosion() {}
    // A layout placed this piece from a cell whose item type character is `type` (a laser
    // reads its ray kind from it, a rotating bar its turning direction).
    virtual void SetLayoutType(char /*type*/) {}
    void Doaround() {}

    // Gives the piece back to the object pool (switched off, kept for the next spawn).
    void ReturnToPool();

    static bool IsSet(const eng::Template& t) { return static_cast<bool>(t.build); }
    // Takes a clone of an effect template at a world position with a uniform scale and plays
    // its particles; the clone goes back to the pool by itself (TimedReturn on the template).
    // With a tint, the effect's own particles (not its children's) take that colour.
    static eng::GameObject* PlayEffect(const eng::Template& effect, eng::Vec3 position,
                                       float scale, const eng::Color* tint = nullptr);
};

}  // namespace game
