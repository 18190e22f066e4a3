#include "game/board/item_star.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/saturating_add.h"

namespace game {

void ItemStar::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!gameObject()->activeInHierarchy()) return;
    if (other && other->gameObject()->GetComponent<Ball>()) Collect();
}

void ItemStar::Collect() {
    GameStatistic::SetCoin(SaturatingAdd(GameStatistic::CurrentCoin(), 1));
    // Only classic pieces have a saved entry; a level id is a layout token, not an entry.
    if (GameCoreManager::playeMode == 0) SavedBoardEntry(id).MarkGone();
    OnHitBall();
    ReturnToPool();
}

void ItemStar::OnHitBall() { PlayEffect(breakParticle, transform()->position(), 0.35f); }

}  // namespace game
