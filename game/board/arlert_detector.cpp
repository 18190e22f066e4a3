/*
 * Waits a moment after a block touches the trigger, then asks the board to show its warning.
 */
#include "game/board/arlert_detector.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"

namespace game {

void ArlertDetector::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("block")) return;
    // The callback captures nothing and looks the board up when it fires, so it doesn't depend on
    // this detector still existing.
    eng::Tweens::DelayedCall(
        kCheckDelay,
        [] {
            if (GameCoreManager::GAMESTATE() == GameState::GAMEOVER) return;
            if (auto* board = BlockSpawner::instance) board->GameOverWarning(true);
        },
        true);
}

}  // namespace game
