/*
 * Hands an entering ball to Ball::OnInBlackHole together with this hole, which keeps no state of
 * its own.
 */
#include "game/board/item_black_hole.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/services/audio_manager.h"

namespace game {

void ItemBlackHole::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    auto* ball = other->gameObject()->GetComponent<Ball>();
    if (!ball) return;
    // The sound is for a ball not yet in a hole, judged by inHole as it stands before the call
    // below.
    if (!ball->inHole)
        if (auto* audio = AudioManager::instance) AudioManager::AddAudioToObject(audio->blackHoleClip);
    ball->OnInBlackHole(this);
}

}  // namespace game
