// Tweens: the static facade of the tween library, working on the current scene's
// TweenSystem (added to the scene on first use, so no set-up is needed).
//
//   Tweens::Move(ball->transform(), target, 0.4f).SetEase(Ease::Linear).OnComplete(done);
//   Tweens::DelayedCall(0.4f, [] { ... }, /*unscaled=*/true);
//   Tweens::KillAll();  // nothing killed runs any more, delayed calls included
//
// Every tween runs on scaled time unless SetUpdate(true); the default ease is out-quad.
// Transform tweens read their start value when they start (after any delay). Without a
// current scene, calls log an error and return an empty handle.
#pragma once
#include <functional>

#include "engine/scene/math.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace eng {

class Transform;

class Tweens {
public:
    // World position, local position, and one axis of either (the other axes are left alone).
    static Tween Move(Transform* t, Vec3 to, float duration);
    static Tween LocalMove(Transform* t, Vec3 to, float duration);
    static Tween MoveX(Transform* t, float x, float duration);
    static Tween MoveY(Transform* t, float y, float duration);
    static Tween LocalMoveX(Transform* t, float x, float duration);
    static Tween LocalMoveY(Transform* t, float y, float duration);
    // Local scale.
    static Tween Scale(Transform* t, Vec3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    // World (or local) rotation about the view axis, in degrees, never wrapped: from 0 to 720
    // is two full turns, from 1080 to 0 three turns back.
    static Tween Rotate(Transform* t, float z, float duration);
    static Tween LocalRotate(Transform* t, float z, float duration);
    // Any float; the tween dies with owner when one is given.
    static Tween Float(ObjectRef owner, float from, float to, float duration,
                       std::function<void(float)> setter);
    // A colour (or only its opacity) through a getter and a setter; the start is read when
    // the tween starts.
    static Tween ColorTo(ObjectRef owner, std::function<Color()> getter,
                         std::function<void(Color)> setter, Color to, float duration);
    static Tween Fade(ObjectRef owner, std::function<Color()> getter,
                      std::function<void(Color)> setter, float alpha, float duration);
    // Calls fn once after delay seconds of scaled (or unscaled) time.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

    // Kills every tween and delayed call of the scene; returns how many.
    static int KillAll(bool complete = false);
    // Kills the tweens whose target or owner is this object; returns how many.
    static int Kill(ObjectRef target, bool complete = false);

    // Initial storage (it grows when more are needed, nothing is ever dropped). The sequence
    // figure is kept for callers that set both; this library has no sequence type.
    static void SetCapacity(int tweens, int sequences);
    static int capacity();
    static int liveCount();

    // The current scene's system, added on first use; null without a current scene.
    static TweenSystem* System();
};

}  // namespace eng
