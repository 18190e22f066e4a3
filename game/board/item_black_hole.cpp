#include "game/board/item_black_hole.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"

namespace game {

void ItemBlackHole::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (auto* ball = other->gameObject()->GetComponent<Ball>()) ball->OnInBlackHole(this);
}

}  // namespace game
