/*
 * Counts down in Update, drains the outline image and then runs the done action. StartCountDown
 * fills the static hooks and sets `startCountDown`, which Update tests before doing anything.
 */
#include "game/ui/count_down.h"

#include "engine/scene/static_reset.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/services/audio_manager.h"

namespace game {

ENG_STATIC_RESET({
    CountDown::actionOnStartCountDown.Clear();
    CountDown::actionOnStopCountDown.Clear();
});

namespace {
// Clearing first keeps an earlier countdown's action from running too; an empty function leaves
// the hook empty.
void Replace(eng::Hook<>& hook, std::function<void()> fn) {
    hook.Clear();
    if (fn) hook.Subscribe(std::move(fn));
}
}  // namespace

void CountDown::StartCountDown(std::function<void()> actionOnStart,
                               std::function<void()> actionOnDone) {
    Replace(actionOnStartCountDown, std::move(actionOnStart));
    Replace(actionOnStopCountDown, std::move(actionOnDone));
    if (AudioManager::instance) AudioManager::PlayLoop(AudioManager::instance->clockClip);
    // When already running, the new actions are in place, but the new start action is not run.
    if (startCountDown) return;
    timeCountDown = 5;
    startCountDown = true;
    actionOnStartCountDown.Invoke();
}

void CountDown::Update() {
    if (!startCountDown) return;
    timeCountDown -= eng::Time::deltaTime();
    eng::Image* img = outLineImg.Get();
    if (img) img->fillAmount = timeCountDownRoot > 0 ? timeCountDown / timeCountDownRoot : 0;
    if (timeCountDown > 0) return;
    if (img) img->fillAmount = 0;
    // Cleared before the done action runs, so that action finds the countdown finished and can
    // begin a new one from the full time.
    startCountDown = false;
    AudioManager::StopLoop();
    actionOnStopCountDown.Invoke();
}

}  // namespace game
