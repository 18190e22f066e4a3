/*
 * Turns the first ball contact into a lightning strike: OnTriggerEnter2D filters the contact and
 * sets isActive, then OnHitBall takes its targets from BlockSpawner and passes their positions to
 * LightBoltManager. OnEnable re-arms the item, so a pooled clone can fire again in its next life.
 */
#include "game/board/item_thunder.h"

#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/light_bolt_manager.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemThunder::OnEnable() {
    isActive = false;
    if (chargedLook) chargedLook->SetActive(true);
}

void ItemThunder::OnDisable() { isActive = false; }

void ItemThunder::OnTriggerEnter2D(eng::Collider2D* other) {
    if (isActive || !gameObject()->activeInHierarchy()) return;
    if (!other || !other->gameObject()->GetComponent<Ball>()) return;
    // Set before OnHitBall, which has no guard of its own; a second ball then stops at the first
    // check.
    isActive = true;
    OnHitBall();
}

void ItemThunder::OnHitBall() {
    std::vector<Block*> bricks = BlockSpawner::GetRandomBlock();
    std::vector<eng::Vec2> ends;
    for (Block* b : bricks) {
        const eng::Vec3 p = b->transform()->position();
        ends.push_back({p.x, p.y});
    }
    const eng::Vec3 at = transform()->position();
    LightBoltManager::SpawnLightBolt({at.x, at.y}, ends);
    if (chargedLook) chargedLook->SetActive(false);
    // With no brick to hit, the item is still spent but makes no sound.
    if (!ends.empty())
        if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->thunderClip);
}

}  // namespace game
