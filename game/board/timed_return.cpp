/*
 * Ages the object and recycles it at lifeTime; OnEnable zeroes age_, so a reused clone starts
 * afresh.
 */
#include "game/board/timed_return.h"

#include "engine/pool/pool.h"
#include "engine/time/time.h"

namespace game {

void TimedReturn::Update() {
    age_ += eng::Time::unscaledDeltaTime();
    if (age_ >= lifeTime) eng::Pool::Recycle(gameObject());
}

}  // namespace game
