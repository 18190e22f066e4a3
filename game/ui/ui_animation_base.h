// UIAnimationBase: one-call slide, zoom and fade animations of interface objects. Each slide or
// zoom takes the object, a start and an end vector, a duration and a completion that may be
// empty. Zooms fade the image of the object's child named "Fade" along with the scale.
#pragma once
#include <functional>

#include "engine/scene/math.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace game {

class UIAnimationBase {
public:
    using Action = std::function<void()>;

    // Switches obj on at startScale, clears its "Fade" overlay over duration and scales it to
    // targetScale over duration x 1.5 (back-out), then calls actionOnDone.
    static void ZoomIn(eng::GameObject* obj, eng::Vec3 startScale, eng::Vec3 targetScale,
                       float duration, Action actionOnDone = {});
    // Sets startScale, darkens the "Fade" overlay over duration and scales to targetScale over
    // duration x 1.5 (back-in), then calls actionOnDone and switches obj off.
    static void ZoomOut(eng::GameObject* obj, eng::Vec3 startScale, eng::Vec3 targetScale,
                        float duration, Action actionOnDone = {});
    // Switches obj on at startPoint and moves it to endPoint over duration (back-out), then
    // calls actionOnDone. Positions are world positions.
    static void SlideIn(eng::GameObject* obj, eng::Vec3 startPoint, eng::Vec3 endPoint,
                        float duration, Action actionOnDone = {});
    // Puts obj at startPoint and moves it to endPoint over duration x 1.5 (back-in), then calls
    // actionOnDone and switches obj off.
    static void SlideOut(eng::GameObject* obj, eng::Vec3 startPoint, eng::Vec3 endPoint,
                         float duration, Action actionOnDone = {});
    // An overlay that clears: white and opaque, to transparent over duration.
    static void FadeIn(eng::Image* image, float duration);
    // An overlay that darkens: white and transparent, to opaque over duration.
    static void FadeOut(eng::Image* image, float duration);

    // How much longer than `duration` the zooms and SlideOut take.
    static constexpr float kLongFactor = 1.5f;
};

}  // namespace game
