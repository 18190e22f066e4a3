/*
 * Runs the blast in one call: effect, thunder sound, BlockSpawner::OnBomb, then the bomb's own
 * return to the pool. In play mode 2 it also books the end of the game for kHundredBallsEnd later.
 */
#include "game/board/item_tnt.h"

#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/main_game_manager.h"
#include "game/services/audio_manager.h"

namespace game {

void Item_TNT::SpawnExEffect() {
    Item::PlayEffect(exParticle, transform()->position(), kEffectScale);
    if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->thunderClip);
    if (auto* board = BlockSpawner::instance) board->OnBomb();
    if (GameCoreManager::playeMode == 2) {
        // The callback captures nothing, so it can run after the bomb has been recycled below.
        eng::Tweens::DelayedCall(
            kHundredBallsEnd,
            [] {
                GameStatistic::SetReward100(false);
                GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
                MainGameManager::isUsingTNT = false;
            },
            true);
    }
    eng::Pool::Recycle(gameObject());
}

}  // namespace game
