/*
 * Turns enable and disable requests into lifecycle callbacks, and forwards routines and delayed
 * calls to the scene with this component as their owner. Without a game object these calls do
 * nothing or return an empty result.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }
Scene* Component::scene() const { return go_ ? go_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!go_ || !go_->activeInHierarchy()) return;
    // The live flag keeps OnEnable and OnDisable paired. It changes before the callback, so an
    // OnEnable that disables its own component gets OnDisable at once.
    if (e && !live_) {
        SetLive(true);
        OnEnable();
    } else if (!e && live_) {
        SetLive(false);
        OnDisable();
    }
}

void Component::SetLive(bool on) {
    live_ = on;
    if (Scene* s = scene()) s->NoteLive(this);
}

void Component::ResumeLateUpdate() {
    if (!noLateUpdate_) return;
    noLateUpdate_ = false;
    // Announces the component to the scene again, as clearing the flag alone tells it nothing.
    if (Scene* s = scene()) s->NoteLive(this);
}

RoutineId Component::StartCoroutine(Routine r) {
    // Nothing starts on an object that is being destroyed: it would outlive its owner.
    if (!go_ || !isActiveAndEnabled() || go_->destroyed()) return 0;
    return scene()->StartRoutine(this, std::move(r));
}
void Component::StopCoroutine(RoutineId id) {
    if (go_) scene()->StopRoutine(id);
}
void Component::StopAllCoroutines() {
    if (go_) scene()->StopRoutinesOf(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // A rate of -1 marks a single call. Unlike a routine, a delayed call can be added while the
    // component is disabled.
    if (go_ && !go_->destroyed()) scene()->AddInvoke(this, name, delay, -1.f, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> fn) {
    if (go_ && !go_->destroyed()) scene()->AddInvoke(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    if (go_) scene()->CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    if (go_) scene()->CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return go_ && scene()->HasInvoke(this, name);
}

}  // namespace eng
