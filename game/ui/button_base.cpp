/*
 * Ties a button's click, press and release to the handlers here. Awake finds the button and
 * animator, Start subscribes and, if asked, begins the pulse, and OnDestroy takes the
 * subscriptions back.
 */
#include "game/ui/button_base.h"

#include "engine/platform/random.h"
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/look_settings.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

void ButtonBase::Awake() {
    if (!button) button = GetComponent<eng::Button>();
    if (!animator) animator = GetComponent<eng::Animator>();
}

void ButtonBase::Start() {
    if (eng::Button* b = button.Get()) {
        // Remembers the button subscribed to, so that Unbind reaches the right one even if
        // `button` is reassigned later.
        bound_ = b;
        clickId_ = b->onClick.Subscribe([this] { OnCLick(); });
        pressId_ = b->onPress.Subscribe([this] { OnPress(); });
        releaseId_ = b->onRelease.Subscribe([this] { OnRelease(); });
    }
    if (hightLigt) DoHighLight();
}

void ButtonBase::OnDestroy() { Unbind(); }

void ButtonBase::Unbind() {
    if (eng::Button* b = bound_.Get()) {
        b->onClick.Unsubscribe(clickId_);
        b->onPress.Unsubscribe(pressId_);
        b->onRelease.Unsubscribe(releaseId_);
    }
    bound_ = {};
    clickId_ = pressId_ = releaseId_ = 0;
}

void ButtonBase::OnCLick() { onClick.Invoke(); }

void ButtonBase::OnPress() {
    UIManager::OnBtnClick(true);
    if (!ignoreSound) AudioManager::OnButtonClickSound();
}

void ButtonBase::DoHighLight() {
    pulseRate_ = eng::Random::Range(kMinRate, kMaxRate);
    // Drops a pulse already running, so a second call does not leave two. With a rate of 3 the
    // triggers come at 1, 4 and 7 s.
    CancelInvoke(kPulse);
    if (LookSettings::ReducedMotion()) return;  // no pulsing highlight
    InvokeRepeating(kPulse, kFirstPulse, pulseRate_, [this] {
        if (eng::Animator* a = animator.Get()) a->SetTrigger("Highlighted");
    });
}

}  // namespace game
