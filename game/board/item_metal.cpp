/*
 * Answers a ball's bounce with the metal sound and the base hit reaction, and keeps no count of
 * hits.
 */
#include "game/board/item_metal.h"

#include "engine/physics/collision_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/services/audio_manager.h"

namespace game {

void Item_Metal::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject;
    if (!other) return;
    // Either the tag or the component is enough to count as a ball.
    if (other->tag() != "Ball" && !other->GetComponent<Ball>()) return;
    AudioManager::HitMetalSound();
    Item::OnHitBall();  // the shine of the hit
}

}  // namespace game
