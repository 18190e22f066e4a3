/*
 * Connects the buttons of the welcome screen to their actions and hides the screen once either
 * account event arrives. Start subscribes to two static backend events and to each button that
 * resolves, and keeps the ids. OnDestroy needs those ids to undo the subscriptions, because the
 * handlers capture this and must not outlive it.
 */
#include "game/ui/welcome_screen_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/online/backend_manager.h"
#include "game/ui/how_to_play.h"

namespace game {

void WelcomeScreenManager::Start() {
    loginDone_ = BackendManager::ActionOnLoginDone.Subscribe([this] { OnAccountDone(); });
    registered_ = BackendManager::ActionOnRegisterSuccesd.Subscribe([this] { OnAccountDone(); });
    if (howToPlayPanel) howToPlayPanel->gameObject()->SetActive(false);
    if (eng::GameObject* r = rewardManagerObj.Get()) r->SetActive(false);
    auto bind = [this](eng::Ref<eng::Button>& b, std::function<void()> fn) {
        // An unset button is skipped. The reference is stored beside the id, so OnDestroy can
        // resolve it again and pass over a button that no longer resolves.
        if (eng::Button* btn = b.Get()) subs_.push_back({b, btn->onClick.Subscribe(std::move(fn))});
    };
    bind(registerButton, [this] {
        if (openRegister)
            openRegister();
        else
            eng::Log::Line("Registration form: comes with the online account; nothing to open yet");
    });
    bind(playAsGuestBtn, [this] {
        gameObject()->SetActive(false);
        if (eng::GameObject* r = rewardManagerObj.Get()) r->SetActive(true);
        // Runs last, so the callback finds this screen already hidden and the reward object shown.
        if (onPlayAsGuest) onPlayAsGuest();
    });
    bind(howToPlayBtn, [this] {
        if (howToPlayPanel) howToPlayPanel->Open();
    });
    bind(howToPlayBackBtn, [this] {
        if (howToPlayPanel) howToPlayPanel->gameObject()->SetActive(false);
    });
}

void WelcomeScreenManager::OnDestroy() {
    BackendManager::ActionOnLoginDone.Unsubscribe(loginDone_);
    BackendManager::ActionOnRegisterSuccesd.Unsubscribe(registered_);
    loginDone_ = registered_ = 0;
    for (auto& [b, id] : subs_)
        if (eng::Button* btn = b.Get()) btn->onClick.Unsubscribe(id);
    subs_.clear();
}

void WelcomeScreenManager::OnAccountDone() { gameObject()->SetActive(false); }

}  // namespace game
