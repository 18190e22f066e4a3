/*
 * Shows what an extra-ball item is worth and handles its collection. Init clears the level-mode
 * flag and starts a coroutine that sets the label and sprite at the end of the frame. A ball, the
 * game-over line or an explosion then leads to OnHitBall, which tells a first collection from a
 * repeated one by the saved entry in classic mode and by isBlockLevelAlive in level mode. Each
 * path there raises collectedBallCount and recycles the item.
 */
#include "game/board/item_ball.h"

#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/core/saturating_add.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemBall::Init() {
    isBlockLevelAlive = false;
    StartCoroutine(ShowValueAtEndOfFrame());
}

eng::Routine ItemBall::ShowValueAtEndOfFrame() {
    // The board sets id right after the spawn, within this frame.
    co_await eng::EndOfFrame();
    if (valueText) {
        // Classic mode takes the value from the saved entry, the other modes use 1; a value below
        // 1 leaves the label empty.
        const int v = GameCoreManager::playeMode == 0 ? SavedBoardEntry(id).ballItem() : 1;
        valueText->text = v >= 1 ? "+" + std::to_string(v) : "";
    }
    if (!spriteRenderer || sprites.empty()) co_return;
    if (GameCoreManager::playeMode == 0) {
        const int v = SavedBoardEntry(id).ballItem();
        // Values count from 1 and sprites from 0, so value 2 shows sprites[1]. With two sprites, a
        // value of 3 is logged and the sprite stays as it was.
        if (v >= 1 && v <= static_cast<int>(sprites.size()))
            spriteRenderer->sprite = sprites[v - 1];
        else
            eng::Log::Line("ItemBall " + std::to_string(id) + ": saved ball value " +
                           std::to_string(v) + " has no look");
    } else if (GameCoreManager::playeMode == 1) {
        spriteRenderer->sprite = sprites[0];
    }
}

void ItemBall::OnTriggerEnter2D(eng::Collider2D* other) {
    // Two balls entering in one step: the second finds the item already collected and gone.
    if (!gameObject()->activeInHierarchy()) return;
    if (other && other->gameObject()->GetComponent<Ball>()) OnHitBall();
}

void ItemBall::OnHitBall() {
    if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->onhitItemBallClip);
    // The base reaction must come first: it plays its animation only while the piece is on, and
    // each path below recycles it.
    Item::OnHitBall();
    switch (GameCoreManager::playeMode) {
        case 0: {
            SavedBoardEntry e(id);
            // A non-zero alive() counts as already collected here: the stored total and the
            // falling token are skipped.
            if (e.alive() != 0) {
                BallLauncher::collectedBallCount += 1;
                ReturnToPool();
                return;
            }
            e.MarkGone();
            const std::string& key = HashConst::BallCalssicMode;
            // The stored total grows by the item's value, through SaturatingAdd because a plain
            // sum could overflow near the int limit.
            eng::Prefs::SetInt(key, SaturatingAdd(eng::Prefs::GetInt(key), e.ballItem()));
            break;
        }
        case 1:
            if (isBlockLevelAlive) {
                BallLauncher::collectedBallCount += 1;
                ReturnToPool();
                return;
            }
            isBlockLevelAlive = true;
            break;
        default:
            BallLauncher::collectedBallCount += 1;
            ReturnToPool();
            return;
    }
    // The token starts at the item's position, so it is spawned before the item goes back to the
    // pool.
    if (auto* launcher = BallLauncher::instance)
        launcher->SpawnFakeBall(this, transform()->position());
    BallLauncher::collectedBallCount += 1;
    ReturnToPool();
}

void ItemBall::DoExplosion() {
    OnHitBall();
    ReturnToPool();
}

}  // namespace game
