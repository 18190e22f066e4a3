/*
 * Places an object at its start scale or position, starts a tween toward the end one and lets the
 * tween's completion finish the job. The In methods switch the object on first and only call back
 * at the end; the Out methods leave switching on to the caller and switch the object off after the
 * callback. Nothing is stored between calls, so two animations started on the same object are not
 * coordinated here.
 */
#include "game/ui/ui_animation_base.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace game {

namespace {

eng::Image* FadeImageOf(eng::GameObject* obj) {
    eng::GameObject* fade = obj->Find("Fade");
    return fade ? fade->GetComponent<eng::Image>() : nullptr;
}

bool Check(eng::GameObject* obj, const char* what) {
    if (obj) return true;
    eng::Log::Line(std::string("UIAnimationBase.") + what + ": no object to animate");
    return false;
}

// Tweens the alpha of an image from `from` to `to`, starting white.
void FadeBetween(eng::Image* image, float from, float to, float duration) {
    // A zoomed object without a "Fade" child, or without an image on it, arrives here as null and
    // simply scales without an overlay.
    if (!image) return;
    image->color = eng::Color(1, 1, 1, from);
    // The tween outlives this call, so it holds a reference it can test each time instead of the
    // raw pointer; once the image is destroyed the writes stop.
    eng::Ref<eng::Image> ref(image);
    eng::Tweens::Fade(
        image->gameObject(), [ref] { return ref ? ref->color : eng::Color::White(); },
        [ref](eng::Color c) {
            if (ref) ref->color = c;
        },
        to, duration);
}

// Calls done, then switches the object off if it is still there.
std::function<void()> ThenSwitchOff(eng::GameObject* obj, UIAnimationBase::Action done) {
    // The object is looked up again after done, because done may destroy it. A callback that
    // switches the same object on is overruled by the line after it.
    return [ref = eng::ObjectRef(obj), done = std::move(done)] {
        if (done) done();
        if (eng::GameObject* go = ref.Get()) go->SetActive(false);
    };
}

std::function<void()> Call(UIAnimationBase::Action done) {
    return [done = std::move(done)] {
        if (done) done();
    };
}

}  // namespace

void UIAnimationBase::ZoomIn(eng::GameObject* obj, eng::Vec3 startScale, eng::Vec3 targetScale,
                             float duration, Action actionOnDone) {
    if (!Check(obj, "ZoomIn")) return;
    obj->SetActive(true);
    obj->transform()->SetLocalScale(startScale);
    FadeIn(FadeImageOf(obj), duration);
    // Completion hangs on the scale, the longer of the two tweens: a duration of 0.4 clears the
    // overlay in 0.4 and calls back at 0.6.
    eng::Tweens::Scale(obj->transform(), targetScale, duration * kLongFactor)
        .SetEase(eng::Ease::OutBack)
        .OnComplete(Call(std::move(actionOnDone)));
}

void UIAnimationBase::ZoomOut(eng::GameObject* obj, eng::Vec3 startScale, eng::Vec3 targetScale,
                              float duration, Action actionOnDone) {
    if (!Check(obj, "ZoomOut")) return;
    obj->transform()->SetLocalScale(startScale);
    FadeOut(FadeImageOf(obj), duration);
    eng::Tweens::Scale(obj->transform(), targetScale, duration * kLongFactor)
        .SetEase(eng::Ease::InBack)
        .OnComplete(ThenSwitchOff(obj, std::move(actionOnDone)));
}

void UIAnimationBase::SlideIn(eng::GameObject* obj, eng::Vec3 startPoint, eng::Vec3 endPoint,
                              float duration, Action actionOnDone) {
    if (!Check(obj, "SlideIn")) return;
    obj->SetActive(true);
    obj->transform()->SetPosition(startPoint);
    eng::Tweens::Move(obj->transform(), endPoint, duration)
        .SetEase(eng::Ease::OutBack)
        .OnComplete(Call(std::move(actionOnDone)));
}

void UIAnimationBase::SlideOut(eng::GameObject* obj, eng::Vec3 startPoint, eng::Vec3 endPoint,
                               float duration, Action actionOnDone) {
    if (!Check(obj, "SlideOut")) return;
    obj->transform()->SetPosition(startPoint);
    eng::Tweens::Move(obj->transform(), endPoint, duration * kLongFactor)
        .SetEase(eng::Ease::InBack)
        .OnComplete(ThenSwitchOff(obj, std::move(actionOnDone)));
}

void UIAnimationBase::FadeIn(eng::Image* image, float duration) {
    FadeBetween(image, 1, 0, duration);
}

void UIAnimationBase::FadeOut(eng::Image* image, float duration) {
    FadeBetween(image, 0, 1, duration);
}

}  // namespace game
