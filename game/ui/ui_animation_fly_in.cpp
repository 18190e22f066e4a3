/*
 * Moves one child along local x in two stages, a delayed call and then the slide it starts, and
 * keeps a handle on each. DoShow and DoHide both begin by killing the two, so at most one request
 * is live and the pending callback belongs to the latest call. A missing child or reduced motion
 * skips the tweens and calls back before the method returns.
 */
#include "game/ui/ui_animation_fly_in.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/look_settings.h"

namespace game {

// Both must go: killing only the slide would let a pending delay start a new one later.
void UIAnimationFlyIn::StopRunning() {
    delay_.Kill();
    slide_.Kill();
}

bool UIAnimationFlyIn::IsAnimating() const { return delay_.IsActive() || slide_.IsActive(); }

void UIAnimationFlyIn::DoShow(std::function<void()> actionOnDone) {
    StopRunning();
    if (!mainChild) {
        eng::Log::Line("UIAnimationFlyIn on " + gameObject()->name() + " has no mainChild");
        if (actionOnDone) actionOnDone();
        return;
    }
    eng::Vec3 p = mainChild->localPosition();
    if (LookSettings::ReducedMotion()) {
        // No slide: the panel stands in place at once.
        p.x = 0;
        mainChild->SetLocalPosition(p);
        if (actionOnDone) actionOnDone();
        return;
    }
    p.x = outPos;
    mainChild->SetLocalPosition(p);
    eng::ObjectRef self(gameObject()), child(mainChild->gameObject());
    delay_ = eng::Tweens::DelayedCall(
        timeDelay,
        [this, self, child, done = std::move(actionOnDone)]() mutable {
            eng::GameObject* go = child.Get();
            // self is tested before slide_ is touched, since slide_ is a member of the component
            // that may be gone.
            if (!go || !self.Get()) return;  // the panel went away meanwhile
            slide_ = eng::Tweens::LocalMoveX(go->transform(), 0, timeAnimation)
                         .SetEase(eng::Ease::OutBack)
                         .OnComplete([done = std::move(done)] {
                             if (done) done();
                         });
        },
        /*unscaled=*/true);
}

void UIAnimationFlyIn::DoHide(std::function<void()> actionOnHideDone) {
    StopRunning();
    if (!mainChild) {
        eng::Log::Line("UIAnimationFlyIn on " + gameObject()->name() + " has no mainChild");
        if (actionOnHideDone) actionOnHideDone();
        return;
    }
    if (LookSettings::ReducedMotion()) {
        eng::Vec3 p = mainChild->localPosition();
        p.x = outPos;
        mainChild->SetLocalPosition(p);
        if (actionOnHideDone) actionOnHideDone();
        return;
    }
    // There is no delay here, and the slide starts from wherever the child stands, so closing
    // halfway through an opening turns it round without a jump.
    slide_ = eng::Tweens::LocalMoveX(mainChild, outPos, timeAnimation)
                 .SetEase(eng::Ease::InBack)
                 .OnComplete([done = std::move(actionOnHideDone)] {
                     if (done) done();
                 });
}

}  // namespace game
