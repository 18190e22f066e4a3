/*
 * Moves an entering ball to pointB and fires it along the line from pointA to pointB. The checks
 * come first, so a cannon whose points are unset or coincide leaves the ball as it was.
 */
#include "game/board/item_cannon.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/core/game_statistic.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemCannon::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    auto* ball = other->gameObject()->GetComponent<Ball>();
    if (!ball || !pointA || !pointB) return;
    const eng::Vec3 a = pointA->position(), b = pointB->position();
    eng::Vec2 dir{b.x - a.x, b.y - a.y};
    const float len = dir.Length();
    if (len < 1e-6f) return;
    eng::Transform* t = ball->transform();
    // Only x and y change; the ball keeps its own z.
    t->SetPosition({b.x, b.y, t->position().z});
    // Dividing by len makes the speed independent of the barrel's length: an offset of (3, 4)
    // gives (0.6, 0.8) times StartVelocity().
    if (auto* rb = ball->rb ? ball->rb : other->gameObject()->GetComponent<eng::Rigidbody2D>())
        rb->SetVelocity({dir.x / len * GameStatistic::StartVelocity(),
                         dir.y / len * GameStatistic::StartVelocity()});
    if (animator) animator->Play("fire");
    if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->shooterClip);
}

}  // namespace game
