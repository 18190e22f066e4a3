/*
 * Sorts what reaches the line by tag: a brick starts the loss, a "destroyItem" piece is recycled
 * and an "itemBall" is collected. The flag isGameOver links the brick branch with the play event:
 * the first brick sets it, and ActionOnPlay clears it through the subscription held from Start to
 * OnDestroy.
 */
#include "game/board/game_over_detector.h"

#include "engine/physics/collider_2d.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/board/item_ball.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/services/audio_manager.h"

namespace game {

void GameOverDetector::Start() {
    playSub_ = GameCoreManager::ActionOnPlay += [this] { isGameOver = false; };
}

// The subscribed callback captures this, so it must not outlive the component.
void GameOverDetector::OnDestroy() { GameCoreManager::ActionOnPlay.Unsubscribe(playSub_); }

void GameOverDetector::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other) return;
    eng::GameObject* go = other->gameObject();
    if (go->CompareTag("block")) {
        // Without this check, several bricks arriving together would each queue their own change
        // to GAMEOVER.
        if (isGameOver) return;
        isGameOver = true;
        if (auto* audio = AudioManager::instance) AudioManager::PlayOneShot(audio->touchSpikeClip);
        if (auto* board = BlockSpawner::instance) board->CheckGameOverWarning();
        // The callback captures nothing, so it stays valid if this component is destroyed during
        // the delay.
        eng::Tweens::DelayedCall(
            kGameOverDelay, [] { GameCoreManager::SetGAMESTATE(GameState::GAMEOVER); }, true);
    } else if (go->CompareTag("destroyItem")) {
        if (!go->activeInHierarchy()) return;
        // Gone from the board: a classic piece's saved entry says so, like a collected one.
        if (auto* item = go->GetComponent<Item>(); item && GameCoreManager::playeMode == 0)
            SavedBoardEntry(item->id).MarkGone();
        eng::Pool::Recycle(go);
    } else if (go->CompareTag("itemBall")) {
        if (auto* item = go->GetComponent<ItemBall>(); item && go->activeInHierarchy())
            item->OnHitBall();
    }
}

}  // namespace game
