/*
 * Counts down the boss's remaining hits and takes it off the level when they run out. Balls and
 * lasers lower totalHit and refresh the label, while an explosion ignores the count. Every way out
 * reports to the board through ClearLevel.
 */
#include "game/board/boss.h"

#include <string>

#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/board/block_spawner.h"
#include "game/services/audio_manager.h"

namespace game {

namespace {
void ClearFromLevel(Item* it) {
    if (BlockSpawner* board = BlockSpawner::instance) board->ClearLevel(it);
}
}  // namespace

void Boss::Awake() {
    Item::Awake();
    isBoss = true;
    if (!txt) txt = gameObject()->GetComponentInChildren<eng::TextRenderer>(true);
}

void Boss::Start() { ShowHits(); }

void Boss::ShowHits() {
    if (txt) txt->text = std::to_string(totalHit);
}

void Boss::OnCollisionEnter2D(const eng::Collision2D&) {
    // A collision can still arrive after Destroy; counting it would clear the boss a second time.
    if (gameObject()->destroyed()) return;
    OnHitBall();
    totalHit -= 1;
    if (totalHit >= 1) {
        AudioManager::HitBlockSound();
        ShowHits();
        return;
    }
    ShowHits();  // the last hit leaves it at 0
    ClearFromLevel(this);
    if (IsSet(breakParticle)) PlayEffect(breakParticle, transform()->position(), 1.f);
    gameObject()->scene()->Destroy(gameObject());
}

void Boss::DoLaze() {
    const int old = totalHit;
    // 5 hits drop to 2 and the boss stays; 2 stop at 0, not -1.
    totalHit = old > 2 ? old - 3 : 0;
    ShowHits();
    if (old > 3) return;
    blockLevelAlive = 1;
    ClearFromLevel(this);
    ReturnToPool();
}

void Boss::DoExplosion() { ClearFromLevel(this); }

}  // namespace game
