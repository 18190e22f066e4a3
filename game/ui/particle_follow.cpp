/*
 * Start records the path as object references that can be checked later, then runs one endless
 * coroutine that tweens to the next point, waits timeMove and steps on.
 */
#include "game/ui/particle_follow.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

namespace game {

void ParticleFollow::Start() {
    if (point.empty()) {
        eng::Log::Line("ParticleFollow on " + gameObject()->name() + " has no path");
        return;
    }
    alive_.clear();
    // A null point keeps its slot, so an index means the same in alive_ and in point.
    for (eng::Transform* p : point) alive_.emplace_back(p ? p->gameObject() : nullptr);
    StartCoroutine(Follow());
}

eng::Routine ParticleFollow::Follow() {
    const int n = static_cast<int>(point.size());
    if (currentPoint < 0 || currentPoint >= n) currentPoint = 0;
    while (true) {
        // Wraps at the end: with 3 points, 2 is followed by 0. A vanished target gets no tween,
        // yet the wait still runs, so the object rests for that segment.
        const int next = (currentPoint + 1) % n;
        if (eng::GameObject* target = alive_[static_cast<std::size_t>(next)].Get())
            eng::Tweens::Move(transform(), target->transform()->position(), timeMove)
                .SetEase(eng::Ease::Linear);
        co_await eng::WaitForSeconds(timeMove);
        currentPoint = next;
    }
}

}  // namespace game
