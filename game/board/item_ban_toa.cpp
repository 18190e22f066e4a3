/*
 * Sends each entering ball towards one of several end points, taken in turn. The trigger picks
 * endPoint[index], moves index on and replaces the ball's velocity; the ball's position is not
 * touched.
 */
#include "game/board/item_ban_toa.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/core/game_statistic.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemBanToa::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    auto* ball = other->gameObject()->GetComponent<Ball>();
    if (!ball || !startPoint || endPoint.empty()) return;
    // The index is a public field and the list can change size, so a value out of range restarts
    // at 0.
    if (index < 0 || index >= static_cast<int>(endPoint.size())) index = 0;
    eng::Transform* end = endPoint[index];
    // With three end points, successive balls use 0, 1, 2, 0. Stepping before the null check lets
    // an empty slot pass one ball unchanged without holding up the next.
    index += 1;
    if (index >= static_cast<int>(endPoint.size())) index = 0;
    if (!end) return;
    const eng::Vec3 a = startPoint->position(), b = end->position();
    eng::Vec2 dir{b.x - a.x, b.y - a.y};
    const float len = dir.Length();
    // Coinciding points give no direction, and dividing by a length of zero would spoil the
    // velocity.
    if (len < 1e-6f) return;
    if (auto* rb = ball->rb ? ball->rb : other->gameObject()->GetComponent<eng::Rigidbody2D>())
        rb->SetVelocity({dir.x / len * GameStatistic::StartVelocity(),
                         dir.y / len * GameStatistic::StartVelocity()});
    if (animator) animator->Play("itembantoa");
    if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->shooterClip);
}

}  // namespace game
