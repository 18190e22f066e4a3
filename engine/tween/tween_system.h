// TweenSystem: the scene system that owns and advances every tween and delayed call of a
// scene. Tweens advance in the frame's AfterRoutines phase (after Update, routines and named
// delayed calls, before LateUpdate); one created during a frame starts moving on the next
// frame, so a tween of d seconds ends on the same frame as a WaitForSeconds(d) started with it.
//
// Game code normally uses the static facade Tweens (tweens.h), which adds this system to the
// current scene on first use. Storage starts at SetCapacity's size and grows as needed: no
// tween is ever dropped. A tween tied to an object (its target transform or the owner given
// to Float/ColorTo/Fade) dies silently, without OnComplete, once that object is destroyed.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/scene/math.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace eng {

class Transform;

class TweenSystem : public SceneSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // What a tween drives.
    enum class Property : std::uint8_t {
        Delay,  // nothing: a delayed call
        Position, LocalPosition,
        PositionX, PositionY, LocalPositionX, LocalPositionY,
        Scale,
        Rotation, LocalRotation,
        Float, Color, Fade,
    };

    // Transform tweens: to is the end value (only the axis named for the one-axis kinds, in
    // to.x; rotations in to.x degrees, not wrapped).
    Tween StartTransform(Property prop, Transform* target, Vec3 to, float duration);
    Tween StartFloat(ObjectRef owner, float from, float to, float duration,
                     std::function<void(float)> setter);
    Tween StartColor(ObjectRef owner, std::function<eng::Color()> getter,
                     std::function<void(eng::Color)> setter, eng::Color to, float duration);
    Tween StartFade(ObjectRef owner, std::function<eng::Color()> getter,
                    std::function<void(eng::Color)> setter, float alpha, float duration);
    Tween StartDelayedCall(float delay, std::function<void()> fn, bool unscaled);

    // Kills every tween and delayed call; returns how many. Without complete nothing of
    // theirs runs any more.
    int KillAll(bool complete = false);
    // Kills the tweens whose target or owner is this object.
    int Kill(ObjectRef target, bool complete = false);

    // Storage for this many tweens is made at once; more are made when needed.
    void SetCapacity(int tweens, int sequences);
    int capacity() const { return capacity_; }
    int liveCount() const { return live_; }

    // Advances every tween by this frame's time (called by the scene).
    void AfterRoutines() override;

    // The live system with this serial, or null.
    static TweenSystem* FromSerial(std::uint64_t serial);

private:
    friend class Tween;
    struct Data {
        std::uint32_t generation = 0;
        bool used = false;
        bool dead = false;
        bool started = false;
        bool unscaled = false;
        bool hasTarget = false;
        Property prop = Property::Delay;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        long createdFrame = 0;
        float delay = 0;
        float duration = 0;
        double elapsed = 0;  // since creation, delay included
        ObjectRef target;
        Transform* transform = nullptr;
        Vec3 from{}, to{};
        eng::Color fromColor{}, toColor{};
        std::function<void(float)> setFloat;
        std::function<eng::Color()> getColor;
        std::function<void(eng::Color)> setColor;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Tween Allocate(Data*& out);
    Data* Lookup(std::uint32_t slot, std::uint32_t generation);
    bool TargetAlive(const Data& d) const;
    void CaptureStart(Data& d);
    void Apply(Data& d, float eased);
    void Finish(Data& d);  // jumps to the end, marks dead, calls OnUpdate then OnComplete
    void MarkDead(Data& d);
    void Recycle();

    std::uint64_t serial_;
    std::deque<Data> slots_;  // a deque keeps every slot's address through growth
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // slots in creation order
    int capacity_ = 0;
    int sequenceCapacity_ = 0;
    int live_ = 0;
    bool advancing_ = false;
};

}  // namespace eng
