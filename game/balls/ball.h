// Ball: a fired ball. One impulse, then the physics bounces it off walls, bricks and items;
// every two seconds its speed is reset to the game's ball speed (doubled after the speed-up
// signal). Paired black holes move it from one to the other. A bounce never leaves it flatter
// than a few degrees unless it already flew that flat: only a shot aimed flat flies flat.
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace eng {
class SpriteRenderer;
class Rigidbody2D;
struct Collision2D;
}  // namespace eng

namespace game {

class Item;

class Ball : public eng::Component {
public:
    eng::SpriteRenderer* ballRenderer = nullptr;  // set in the template, else the own renderer
    std::vector<eng::Sprite> sprites;              // one per skin
    eng::Rigidbody2D* rb = nullptr;
    bool inHole = false;

    // Fires the ball from launchPos with dir as one impulse.
    void Lauch(eng::Vec3 launchPos, eng::Vec3 dir);
    // Speed back to the game's ball speed, direction kept.
    void KeepVelocity();
    // A black hole took the ball: jump to its partner.
    void OnInBlackHole(Item* hole);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    ~Ball() override;

private:
    void Repaint();
    eng::HookId selectSub_ = 0;
};

}  // namespace game
