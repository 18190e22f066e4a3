/*
 * Switches the account windows on and off and broadcasts notices through static members, so a
 * notice needs no overlay instance. A change of window hides the old one at once with SetActive
 * and brings the new one in through Open, which plays the fly-in where the window has one. Close
 * is the slower path: it slides the window out and then reports back through a callback. Start
 * hides the windows, so a window opened before Start runs is hidden again.
 */
#include "game/online/sl_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

ENG_STATIC_RESET({
    SL_Manager::instance = nullptr;
    SL_Manager::lastNotice.clear();
    SL_Manager::onNotice.Clear();
});

void SL_Manager::Notice(const std::string& mess, bool isProcessing) {
    // Stored before the hook is raised, so a subscriber that reads lastNotice already finds the
    // new text.
    lastNotice = mess;
    eng::Log::Line("notice: " + mess);
    onNotice.Invoke(mess, isProcessing);
}

void SL_Manager::OnRemember() { eng::Prefs::SetInt("Remember", eng::Prefs::GetInt("Remember") == 0 ? 1 : 0); }

void SL_Manager::Open(const eng::ObjectRef& window) {
    eng::GameObject* w = window.Get();
    if (!w) return;
    w->SetActive(true);
    if (auto* fly = w->GetComponent<UIAnimationFlyIn>()) fly->DoShow();
}

void SL_Manager::Close(const eng::ObjectRef& window, std::function<void()> then) {
    eng::GameObject* w = window.Get();
    // A missing or inactive window counts as closed already, so `then` runs at once, inside this
    // call, and a chain of steps goes on.
    if (!w || !w->activeSelf()) {
        if (then) then();
        return;
    }
    auto* fly = w->GetComponent<UIAnimationFlyIn>();
    if (!fly) {
        w->SetActive(false);
        if (then) then();
        return;
    }
    // The callback looks the window up again through a reference instead of keeping the raw
    // pointer, and `then` runs even if the window is gone by that time.
    eng::ObjectRef ref(w);
    fly->DoHide([ref, then] {
        if (eng::GameObject* g = ref.Get()) g->SetActive(false);
        if (then) then();
    });
}

bool SL_Manager::IsOpen(const eng::ObjectRef& window) {
    eng::GameObject* w = window.Get();
    return w && w->activeSelf();
}

void SL_Manager::OpenRegisterWindows() {
    if (eng::GameObject* w = LoginWindows.Get()) w->SetActive(false);
    Open(RegisterWindows);
}

void SL_Manager::OpenLoginWindows() {
    if (eng::GameObject* w = RegisterWindows.Get()) w->SetActive(false);
    Open(LoginWindows);
}

void SL_Manager::RegisterSuccess() {
    if (eng::GameObject* w = RegisterWindows.Get()) w->SetActive(false);
    Open(LoginWindows);
}

void SL_Manager::ForgotDone() {
    if (eng::GameObject* w = ForgotPassWindows.Get()) w->SetActive(false);
    Open(LoginWindows);
}

void SL_Manager::SignedIn() {
    if (eng::GameObject* w = LoginWindows.Get()) w->SetActive(false);
}

void SL_Manager::ShowUserInfor() { Open(UserInforWindows); }

void SL_Manager::Modify() {
    if (eng::GameObject* w = UserInforWindows.Get()) w->SetActive(false);
}

void SL_Manager::Start() {
    for (eng::ObjectRef* w : {&LoginWindows, &RegisterWindows, &ForgotPassWindows, &ResetPassWindows,
                              &ActiveWindows, &ActiveNotice, &UserInforWindows, &leaderboardWindows,
                              &noticeWindows})
        if (eng::GameObject* g = w->Get()) g->SetActive(false);
    // Set without notifying: a listener that calls OnRemember would otherwise flip the stored
    // value just by showing it.
    if (eng::Toggle* t = rememberToggle.Get()) t->SetIsOnWithoutNotify(eng::Prefs::GetInt("Remember") != 0);
}

}  // namespace game
