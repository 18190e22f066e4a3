/*
 * Deals laser damage to bricks and bosses that enter its trigger while it is on. OnEnable starts
 * the timer and SwitchOff recycles or deactivates the object when it runs out.
 */
#include "game/board/detect_laze.h"

#include "engine/physics/collider_2d.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "game/board/block.h"
#include "game/board/boss.h"

namespace game {

void DetectLaze::OnEnable() { Invoke("SwitchOff", kLifeTime, [this] { SwitchOff(); }); }

void DetectLaze::SwitchOff() {
    if (returnToPool)
        eng::Pool::Recycle(gameObject());
    else
        gameObject()->SetActive(false);
}

void DetectLaze::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    eng::GameObject* go = other->gameObject();
    if (!go->activeInHierarchy()) return;
    // Block is looked up first, so an object carrying both components takes the damage once.
    if (auto* block = go->GetComponent<Block>())
        block->DoLaze();
    else if (auto* boss = go->GetComponent<Boss>())
        boss->DoLaze();
}

}  // namespace game
