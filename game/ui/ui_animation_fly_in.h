// UIAnimationFlyIn: the sliding animation of every panel. The panel's visible content is the
// child `mainChild`, which slides in from x = outPos and back out there.
//
// To open a panel: switch its object on, then DoShow. To close it: DoHide, and switch the object
// off in the completion. A new DoShow or DoHide supersedes the one still running: the old slide
// stops where it is and its completion is dropped, so a panel closed and reopened quickly ends
// up shown (and is not switched off by a stale hide completion).
#pragma once
#include <functional>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace eng {
class Transform;
}

namespace game {

class UIAnimationFlyIn : public eng::Component {
public:
    eng::Transform* mainChild = nullptr;  // the moving child, set in the scene
    float outPos = -10;                   // local x off screen
    float timeDelay = 0.25f;              // unscaled seconds before the slide in starts
    float timeAnimation = 0.5f;           // seconds of each slide (scaled time)

    // Puts mainChild at outPos at once; after timeDelay slides it to x = 0 (back-out), then
    // calls actionOnDone. So the panel has arrived timeDelay + timeAnimation after the call.
    void DoShow(std::function<void()> actionOnDone = {});
    // Slides mainChild to outPos (back-in), then calls actionOnHideDone. Switches nothing off.
    // With reduced motion on, both place mainChild at once and call back at once.
    void DoHide(std::function<void()> actionOnHideDone = {});

    // True while a show or hide is under way.
    bool IsAnimating() const;

private:
    void StopRunning();
    eng::Tween delay_;
    eng::Tween slide_;
};

}  // namespace game
