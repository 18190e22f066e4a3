/*
 * Breaks the bricks that enter its trigger while it is on. OnEnable starts the timer, the trigger
 * callback does the damage, and SwitchOff ends the blast by recycling or only deactivating the
 * object.
 */
#include "game/board/detect_boom.h"

#include "engine/physics/collider_2d.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "game/board/block.h"

namespace game {

void DetectBoom::OnEnable() { Invoke("SwitchOff", kLifeTime, [this] { SwitchOff(); }); }

void DetectBoom::SwitchOff() {
    if (returnToPool)
        eng::Pool::Recycle(gameObject());
    else
        gameObject()->SetActive(false);
}

void DetectBoom::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    eng::GameObject* go = other->gameObject();
    // A brick already broken in this step (two blasts meeting) is left alone.
    if (!go->activeInHierarchy()) return;
    if (auto* block = go->GetComponent<Block>()) {
        // The explosion runs first, while the brick is still on, because recycling switches it
        // off.
        block->DoExplosion();
        block->ReturnToPool();
    }
}

}  // namespace game
