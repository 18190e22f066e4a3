/*
 * Forwards each static tween call to the TweenSystem of the current scene, which starts, counts
 * and kills the tweens. Transform calls go through Start with a Property that says what is
 * animated; the other calls fetch the system themselves. The system is looked up again on each
 * call and nothing is cached here, so calls follow a change of scene. When System returns null,
 * callers get an empty Tween or zero, and SetCapacity does nothing.
 */
#include "engine/tween/tweens.h"

#include "engine/platform/log.h"

namespace eng {

using Property = TweenSystem::Property;

// Looks for an existing system before adding one, so later calls in the same scene share it.
// Queries such as liveCount come through here too, so they also add a system to a scene that has
// none.
TweenSystem* Tweens::System() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("tween: no current scene");
        return nullptr;
    }
    if (auto* s = scene->GetSystem<TweenSystem>()) return s;
    return scene->AddSystem<TweenSystem>();
}

namespace {
Tween Start(Property prop, Transform* t, Vec3 to, float duration) {
    TweenSystem* s = Tweens::System();
    return s ? s->StartTransform(prop, t, to, duration) : Tween{};
}
}  // namespace

Tween Tweens::Move(Transform* t, Vec3 to, float d) { return Start(Property::Position, t, to, d); }
Tween Tweens::LocalMove(Transform* t, Vec3 to, float d) {
    return Start(Property::LocalPosition, t, to, d);
}
Tween Tweens::MoveX(Transform* t, float x, float d) {
    return Start(Property::PositionX, t, {x, 0, 0}, d);
}
// The single target number travels in the x component whatever the axis: MoveY(t, 3, d) passes {3,
// 0, 0}, and only the Property says that it is meant for y.
Tween Tweens::MoveY(Transform* t, float y, float d) {
    return Start(Property::PositionY, t, {y, 0, 0}, d);
}
Tween Tweens::LocalMoveX(Transform* t, float x, float d) {
    return Start(Property::LocalPositionX, t, {x, 0, 0}, d);
}
Tween Tweens::LocalMoveY(Transform* t, float y, float d) {
    return Start(Property::LocalPositionY, t, {y, 0, 0}, d);
}
Tween Tweens::Scale(Transform* t, Vec3 to, float d) { return Start(Property::Scale, t, to, d); }
// One factor is used for all three axes, z included: 2 becomes {2, 2, 2}.
Tween Tweens::Scale(Transform* t, float to, float d) {
    return Start(Property::Scale, t, {to, to, to}, d);
}
Tween Tweens::Rotate(Transform* t, float z, float d) {
    return Start(Property::Rotation, t, {z, 0, 0}, d);
}
Tween Tweens::LocalRotate(Transform* t, float z, float d) {
    return Start(Property::LocalRotation, t, {z, 0, 0}, d);
}

Tween Tweens::Float(ObjectRef owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
    TweenSystem* s = System();
    return s ? s->StartFloat(owner, from, to, duration, std::move(setter)) : Tween{};
}

Tween Tweens::ColorTo(ObjectRef owner, std::function<Color()> getter,
                      std::function<void(Color)> setter, Color to, float duration) {
    TweenSystem* s = System();
    return s ? s->StartColor(owner, std::move(getter), std::move(setter), to, duration) : Tween{};
}

Tween Tweens::Fade(ObjectRef owner, std::function<Color()> getter,
                   std::function<void(Color)> setter, float alpha, float duration) {
    TweenSystem* s = System();
    return s ? s->StartFade(owner, std::move(getter), std::move(setter), alpha, duration)
             : Tween{};
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    TweenSystem* s = System();
    return s ? s->StartDelayedCall(delay, std::move(fn), unscaled) : Tween{};
}

// Zero means that nothing was killed or that there is no current scene; only the logged error
// tells the two apart.
int Tweens::KillAll(bool complete) {
    TweenSystem* s = System();
    return s ? s->KillAll(complete) : 0;
}

int Tweens::Kill(ObjectRef target, bool complete) {
    TweenSystem* s = System();
    return s ? s->Kill(target, complete) : 0;
}

void Tweens::SetCapacity(int tweens, int sequences) {
    if (TweenSystem* s = System()) s->SetCapacity(tweens, sequences);
}

int Tweens::capacity() {
    TweenSystem* s = System();
    return s ? s->capacity() : 0;
}

int Tweens::liveCount() {
    TweenSystem* s = System();
    return s ? s->liveCount() : 0;
}

}  // namespace eng
