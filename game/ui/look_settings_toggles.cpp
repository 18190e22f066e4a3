/*
 * Subscribes two toggles to the look settings in Start, copies the stored values into them on
 * enable and drops the subscriptions on destroy.
 */
#include "game/ui/look_settings_toggles.h"

#include "engine/ui/toggle.h"
#include "game/core/look_settings.h"

namespace game {

void LookSettingsToggles::Start() {
    if (eng::Toggle* t = colorBlindToggle.Get())
        colorBlindId_ = t->onValueChanged.Subscribe([](bool on) { LookSettings::SetColorBlindPalette(on); });
    if (eng::Toggle* t = reducedMotionToggle.Get())
        motionId_ = t->onValueChanged.Subscribe([](bool on) { LookSettings::SetReducedMotion(on); });
    OnEnable();
}

void LookSettingsToggles::OnEnable() {
    // Set without notifying, or showing the stored value would run the click handler and write it
    // again.
    if (eng::Toggle* t = colorBlindToggle.Get()) t->SetIsOnWithoutNotify(LookSettings::ColorBlindPalette());
    if (eng::Toggle* t = reducedMotionToggle.Get()) t->SetIsOnWithoutNotify(LookSettings::ReducedMotion());
}

void LookSettingsToggles::OnDestroy() {
    // An id of 0 means there is no subscription to drop.
    if (eng::Toggle* t = colorBlindToggle.Get(); t && colorBlindId_) t->onValueChanged.Unsubscribe(colorBlindId_);
    if (eng::Toggle* t = reducedMotionToggle.Get(); t && motionId_) t->onValueChanged.Unsubscribe(motionId_);
    colorBlindId_ = motionId_ = 0;
}

}  // namespace game
