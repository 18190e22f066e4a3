/*
 * Keeps tweens in reusable slots and moves the active ones forward once per frame. A Start method
 * fills a slot and returns a handle of system serial, slot and generation, which each handle call
 * resolves again through FromSerial and Lookup. AfterRoutines adds the frame time, reads the start
 * value when the delay is over, applies the eased value and finishes tweens that are due. Killing
 * or finishing only marks a slot dead; Recycle empties it at the end of the next pass, so
 * references held during callbacks stay valid.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace eng {

namespace {

std::vector<TweenSystem*>& LiveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}
// Incremented before use, so the first system gets 1 and 0 stays free to mean an empty handle.
std::uint64_t nextSerial = 0;

// Exactly b at t = 1, so a finished tween sits on its end value.
float Mix(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Slack in seconds for rounding in the summed frame times. Without it a sum that falls just short
// of the end would cost the tween one more frame.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

TweenSystem::TweenSystem() : serial_(++nextSerial) { LiveSystems().push_back(this); }

TweenSystem::~TweenSystem() {
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Handles hold a serial instead of a pointer, so one that outlives its system finds nothing here,
// even if a new system sits at the same address.
TweenSystem* TweenSystem::FromSerial(std::uint64_t serial) {
    if (serial == 0) return nullptr;
    for (auto* s : LiveSystems())
        if (s->serial_ == serial) return s;
    return nullptr;
}

// Only ever grows: a smaller number than before leaves the slots and the capacity as they are.
void TweenSystem::SetCapacity(int tweens, int sequences) {
    sequenceCapacity_ = std::max(0, sequences);
    int want = std::max(0, tweens);
    while (static_cast<int>(slots_.size()) < want) {
        slots_.emplace_back();
        free_.push_back(static_cast<std::uint32_t>(slots_.size() - 1));
    }
    capacity_ = std::max(capacity_, want);
    active_.reserve(static_cast<std::size_t>(capacity_));
}

// Takes a free slot, or adds one when none is left. The pointer in out stays valid while other
// tweens are added, because growing a deque at its end does not move its elements.
Tween TweenSystem::Allocate(Data*& out) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        slot = static_cast<std::uint32_t>(slots_.size() - 1);
        capacity_ = std::max(capacity_, static_cast<int>(slots_.size()));
    }
    Data& d = slots_[slot];
    // Saved before the reset and raised by one, so handles to the slot's previous tween no longer
    // match.
    std::uint32_t gen = d.generation + 1;
    d = Data{};
    d.generation = gen;
    d.used = true;
    d.createdFrame = Time::frameCount();
    active_.push_back(slot);
    ++live_;
    out = &d;
    return Tween(serial_, slot, gen);
}

TweenSystem::Data* TweenSystem::Lookup(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Data& d = slots_[slot];
    // A dead tween is refused even before Recycle has emptied its slot, so its handles go inactive
    // at once.
    if (!d.used || d.dead || d.generation != generation) return nullptr;
    return &d;
}

Tween TweenSystem::StartTransform(Property prop, Transform* target, Vec3 to, float duration) {
    if (!target) {
        Log::Error("tween: no target transform given; nothing is animated");
        return {};
    }
    Data* d;
    Tween t = Allocate(d);
    d->prop = prop;
    d->transform = target;
    // The raw transform pointer is followed only after TargetAlive has checked this reference.
    d->target = ObjectRef(target->gameObject());
    d->hasTarget = true;
    d->to = to;
    d->duration = duration;
    return t;
}

Tween TweenSystem::StartFloat(ObjectRef owner, float from, float to, float duration,
                              std::function<void(float)> setter) {
    if (!setter) {
        Log::Error("tween: a float tween needs a setter; nothing is animated");
        return {};
    }
    Data* d;
    Tween t = Allocate(d);
    d->prop = Property::Float;
    d->target = owner;
    // An id of 0 means no owner: the tween then runs until it ends or is killed, and Kill by
    // object passes it over.
    d->hasTarget = owner.id() != 0;
    d->from.x = from;
    d->to.x = to;
    d->duration = duration;
    d->setFloat = std::move(setter);
    return t;
}

Tween TweenSystem::StartColor(ObjectRef owner, std::function<eng::Color()> getter,
                              std::function<void(eng::Color)> setter, eng::Color to,
                              float duration) {
    if (!getter || !setter) {
        Log::Error("tween: a colour tween needs a getter and a setter; nothing is animated");
        return {};
    }
    Data* d;
    Tween t = Allocate(d);
    d->prop = Property::Color;
    d->target = owner;
    d->hasTarget = owner.id() != 0;
    d->toColor = to;
    d->duration = duration;
    d->getColor = std::move(getter);
    d->setColor = std::move(setter);
    return t;
}

Tween TweenSystem::StartFade(ObjectRef owner, std::function<eng::Color()> getter,
                             std::function<void(eng::Color)> setter, float alpha,
                             float duration) {
    if (!getter || !setter) {
        Log::Error("tween: a fade needs a getter and a setter; nothing is animated");
        return {};
    }
    Data* d;
    Tween t = Allocate(d);
    d->prop = Property::Fade;
    d->target = owner;
    d->hasTarget = owner.id() != 0;
    d->to.x = alpha;
    d->duration = duration;
    d->getColor = std::move(getter);
    d->setColor = std::move(setter);
    return t;
}

// The delay is stored as the duration of a tween that drives nothing, so Finish makes the call
// when the time is up. It has no target, so of the two mass kills only KillAll reaches it.
Tween TweenSystem::StartDelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    Data* d;
    Tween t = Allocate(d);
    d->prop = Property::Delay;
    d->duration = delay;
    d->unscaled = unscaled;
    d->ease = Ease::Linear;
    d->onComplete = std::move(fn);
    return t;
}

bool TweenSystem::TargetAlive(const Data& d) const {
    return !d.hasTarget || d.target.Get() != nullptr;
}

// Runs once per tween, when its delay is over or when it is completed early. One-axis, angle and
// alpha starts all go into from.x, whichever axis is meant; a float tween already has its start
// from the caller.
void TweenSystem::CaptureStart(Data& d) {
    Transform* t = d.transform;
    switch (d.prop) {
        case Property::Delay:
        case Property::Float: break;
        case Property::Position: d.from = t->position(); break;
        case Property::LocalPosition: d.from = t->localPosition(); break;
        case Property::PositionX: d.from.x = t->position().x; break;
        case Property::PositionY: d.from.x = t->position().y; break;
        case Property::LocalPositionX: d.from.x = t->localPosition().x; break;
        case Property::LocalPositionY: d.from.x = t->localPosition().y; break;
        case Property::Scale: d.from = t->localScale(); break;
        case Property::Rotation: d.from.x = t->eulerZ(); break;
        case Property::LocalRotation: d.from.x = t->localEulerZ(); break;
        case Property::Color: d.fromColor = d.getColor(); break;
        case Property::Fade: d.from.x = d.getColor().a; break;
    }
    d.started = true;
}

void TweenSystem::Apply(Data& d, float e) {
    Transform* t = d.transform;
    switch (d.prop) {
        case Property::Delay: break;
        case Property::Position: t->SetPosition(Mix(d.from, d.to, e)); break;
        case Property::LocalPosition: t->SetLocalPosition(Mix(d.from, d.to, e)); break;
        // The one-axis kinds read the position again at each step and replace a single component,
        // so an x tween and a y tween can run on the same object together.
        case Property::PositionX: {
            Vec3 p = t->position();
            p.x = Mix(d.from.x, d.to.x, e);
            t->SetPosition(p);
            break;
        }
        case Property::PositionY: {
            Vec3 p = t->position();
            p.y = Mix(d.from.x, d.to.x, e);
            t->SetPosition(p);
            break;
        }
        case Property::LocalPositionX: {
            Vec3 p = t->localPosition();
            p.x = Mix(d.from.x, d.to.x, e);
            t->SetLocalPosition(p);
            break;
        }
        case Property::LocalPositionY: {
            Vec3 p = t->localPosition();
            p.y = Mix(d.from.x, d.to.x, e);
            t->SetLocalPosition(p);
            break;
        }
        case Property::Scale: t->SetLocalScale(Mix(d.from, d.to, e)); break;
        case Property::Rotation: t->SetEulerZ(Mix(d.from.x, d.to.x, e)); break;
        case Property::LocalRotation: t->SetLocalEulerZ(Mix(d.from.x, d.to.x, e)); break;
        case Property::Float: d.setFloat(Mix(d.from.x, d.to.x, e)); break;
        case Property::Color: d.setColor(Mix(d.fromColor, d.toColor, e)); break;
        case Property::Fade: {
            // Read afresh so that only alpha is replaced and changes made elsewhere to red, green
            // and blue survive.
            eng::Color c = d.getColor();
            c.a = Mix(d.from.x, d.to.x, e);
            d.setColor(c);
            break;
        }
    }
}

// The early return keeps live_ right when a tween is killed twice.
void TweenSystem::MarkDead(Data& d) {
    if (d.dead) return;
    d.dead = true;
    --live_;
}

void TweenSystem::Finish(Data& d) {
    if (d.dead) return;
    // Marked before the callbacks run, so a Kill from inside them finds no live tween and
    // OnComplete cannot be called a second time.
    MarkDead(d);
    if (!TargetAlive(d)) return;
    if (!d.started) CaptureStart(d);
    // An even number of back-and-forth loops ends where it began: with 2 loops the second one
    // returns to the start value. Endless loops have no last one, so completing them goes to the
    // end value.
    bool backAtStart = d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0;
    Apply(d, backAtStart ? 0.f : 1.f);
    // The slot stays as it is until the end of the frame's pass, so these calls are safe even
    // if they create or kill tweens.
    if (d.onUpdate) d.onUpdate();
    if (d.onComplete) d.onComplete();
}

void TweenSystem::AfterRoutines() {
    advancing_ = true;
    const long frame = Time::frameCount();
    const float scaledDt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    // Tweens created by callbacks during this pass are appended and wait for the next frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed afresh each time because a callback that creates a tween may reallocate active_;
        // the slot reference itself survives that.
        Data& d = slots_[active_[i]];
        if (d.dead || d.createdFrame == frame) continue;
        if (!TargetAlive(d)) {
            MarkDead(d);
            continue;
        }
        d.elapsed += d.unscaled ? unscaledDt : scaledDt;
        // Time beyond the delay is kept: with a delay of 0.5 and 0.52 elapsed, the tween starts
        // 0.02 seconds in.
        double local = d.elapsed - d.delay;
        if (local < -kTimeEpsilon) continue;
        if (!d.started) CaptureStart(d);

        int loops = d.loops == 0 ? 1 : d.loops;
        // A duration of zero or less finishes at once after the delay, even with endless loops,
        // which also keeps the division below from dividing by zero.
        bool done = d.duration <= 0 ||
                    (loops > 0 && local >= static_cast<double>(d.duration) * loops - kTimeEpsilon);
        if (done) {
            Finish(d);
            continue;
        }
        // Within the slack local can be just below 0; unclamped, floor would give -1 and p would
        // land near 1, showing the end value for a frame.
        double cycles = std::max(0.0, local / d.duration);
        double whole = std::floor(cycles);
        float p = static_cast<float>(cycles - whole);
        // Odd rounds run backwards. With a duration of 0.5 and local at 0.7, cycles is 1.4, so
        // whole is 1 and p turns from 0.4 into 0.6.
        if (d.loopType == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1) p = 1 - p;
        Apply(d, EaseValue(d.ease, p));
        // The setter called by Apply may have killed this tween, so dead is checked again.
        if (d.onUpdate && !d.dead) d.onUpdate();
    }
    advancing_ = false;
    Recycle();
}

// Moves the surviving slots to the front in place, which keeps creation order, and returns the
// dead ones to the free list.
void TweenSystem::Recycle() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < active_.size(); ++r) {
        std::uint32_t slot = active_[r];
        Data& d = slots_[slot];
        if (!d.dead) {
            active_[w++] = slot;
            continue;
        }
        // Release the callbacks (and what they hold) now; the generation keeps old handles out.
        std::uint32_t gen = d.generation;
        d = Data{};
        d.generation = gen;
        free_.push_back(slot);
    }
    active_.resize(w);
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    // Tweens started by completion callbacks lie beyond n and are left running. Those a callback
    // kills are skipped later and not counted.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n && i < active_.size(); ++i) {
        Data& d = slots_[active_[i]];
        if (d.dead) continue;
        ++killed;
        if (complete)
            Finish(d);
        else
            MarkDead(d);
    }
    return killed;
}

int TweenSystem::Kill(ObjectRef target, bool complete) {
    // Ownerless tweens also carry id 0, so an empty reference must match nothing.
    if (target.id() == 0) return 0;
    int killed = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n && i < active_.size(); ++i) {
        Data& d = slots_[active_[i]];
        if (d.dead || !d.hasTarget || d.target.id() != target.id()) continue;
        ++killed;
        if (complete)
            Finish(d);
        else
            MarkDead(d);
    }
    return killed;
}

// ---- Tween handle ----

TweenSystem* Tween::System() const { return TweenSystem::FromSerial(system_); }

// Declares sys_ and the named pointer, which is null once the system is gone or the tween is dead.
// Whenever the pointer is set, sys_ is set too.
#define ENG_TWEEN_DATA(var)               \
    TweenSystem* sys_ = System();         \
    TweenSystem::Data* var = sys_ ? sys_->Lookup(slot_, generation_) : nullptr

Tween& Tween::SetEase(Ease ease) {
    ENG_TWEEN_DATA(d);
    if (d) d->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    ENG_TWEEN_DATA(d);
    // Ignored once the tween has started, since a changed delay would shift its local time and
    // make the value jump.
    if (d && !d->started) d->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    ENG_TWEEN_DATA(d);
    if (d) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    ENG_TWEEN_DATA(d);
    if (d) {
        // Any negative count becomes -1, endless; 0 is stored as it is and plays once.
        d->loops = loops < 0 ? -1 : loops;
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    ENG_TWEEN_DATA(d);
    if (d) d->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    ENG_TWEEN_DATA(d);
    if (d) d->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    ENG_TWEEN_DATA(d);
    if (!d) return;
    if (complete)
        sys_->Finish(*d);
    else
        sys_->MarkDead(*d);
}

// Also true while the tween is still waiting out its delay.
bool Tween::IsActive() const {
    ENG_TWEEN_DATA(d);
    return d != nullptr;
}

#undef ENG_TWEEN_DATA

}  // namespace eng
