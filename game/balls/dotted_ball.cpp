/*
 * Steps towards the target each frame and recycles the object on arrival.
 */
#include "game/balls/dotted_ball.h"

#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/game_statistic.h"

namespace game {

void DottedBall::LateUpdate() {
    if (!target) return;
    eng::Vec3 from = transform()->position();
    eng::Vec3 to = target->position();
    eng::Vec3 gap = to - from;
    float step = GameStatistic::DotballSpeed() * eng::Time::deltaTime();
    float dist = gap.Length();
    // Snapping to the target avoids overshoot and makes the exact comparison below succeed: with
    // step 0.2, a gap of 1 shrinks to 0.8, a gap of 0.1 to 0.
    transform()->SetPosition(dist <= step || dist == 0 ? to : from + gap * (step / dist));
    if (transform()->position() == to) eng::Pool::Recycle(gameObject());
}

}  // namespace game
