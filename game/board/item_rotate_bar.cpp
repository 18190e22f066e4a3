/*
 * Gives a turning bar its hit reaction to balls and its direction from the layout. The turning is
 * left to JustRotate, whose speed SetLayoutType sets.
 */
#include "game/board/item_rotate_bar.h"

#include "engine/physics/collision_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/board/just_rotate.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemRotateBar::Awake() {
    // The base version still has to run, as it fills in spriteRenderer.
    Item::Awake();
    if (!rotate) rotate = GetComponent<JustRotate>();
}

void ItemRotateBar::SetLayoutType(char type) {
    if (!rotate) return;
    // The two characters give equal speeds in opposite directions; others keep the speed already
    // set.
    if (type == '5') rotate->speed = 50;
    if (type == '6') rotate->speed = -50;
}

void ItemRotateBar::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject;
    if (!other || !other->GetComponent<Ball>()) return;
    AudioManager::HitMetalSound();
    Item::OnHitBall();
}

}  // namespace game
