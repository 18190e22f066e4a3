/*
 * Connects the start menu's buttons to their actions and takes the menu away when the player
 * enters as a guest or logs in. Panels of other screens are reached through optional callbacks, so
 * the menu also works in a scene without them. The rising balls are switched off on each way out.
 */
#include "game/ui/start_menu_controller.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/online/backend_manager.h"
#include "game/services/links.h"
#include "game/ui/reward_manager.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

namespace {
void SetOn(const eng::ObjectRef& o, bool on) {
    if (eng::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void StartMenuController::Start() {
    SetOn(ballParticle, true);
    // Once the player has logged in the start menu is gone for the rest of the run.
    loginDone_ = BackendManager::ActionOnLoginDone.Subscribe([this] {
        // No slide here, unlike PlayAsGuest: the menu goes off at once and the daily reward is not
        // started.
        SetOn(ballParticle, false);
        gameObject()->SetActive(false);
    });
    auto bind = [this](eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* btn = b.Get()) subs_.push_back({b, btn->onClick.Subscribe(std::move(fn))});
    };
    bind(loginAndPlayBtn, [this] {
        if (eng::GameObject* p = loginAndPlay.Get()) {
            // The panel is switched on before its slide is asked for; a panel without the
            // animation simply appears.
            p->SetActive(true);
            if (auto* fly = p->GetComponent<UIAnimationFlyIn>()) fly->DoShow();
        } else {
            eng::Log::Line("Log-in form: comes with the online account; nothing to open yet");
        }
        SetOn(ballParticle, false);
    });
    bind(playAsGuest, [this] { PlayAsGuest(); });
    // Home and guest share one path into the main menu.
    bind(homeButton, [this] { PlayAsGuest(); });
    bind(leaderBoardBtn, [this] {
        if (openLeaderboard)
            openLeaderboard();
        else
            eng::Log::Line("Leaderboard: comes with the online account; nothing to open yet");
    });
    bind(shopButton, [this] {
        if (openShop) openShop();
    });
    bind(rateButton, [] { Links::Open(Links::StorePage()); });
    bind(settingBtn, [this] {
        if (openSettings)
            openSettings();
        else
            eng::Log::Line("Settings panel: not in this scene");
    });
}

void StartMenuController::OnDestroy() {
    // The log-in hook is static and its callback holds this, so it must be released before the
    // component goes.
    BackendManager::ActionOnLoginDone.Unsubscribe(loginDone_);
    loginDone_ = 0;
    for (auto& [b, id] : subs_)
        if (eng::Button* btn = b.Get()) btn->onClick.Unsubscribe(id);
    subs_.clear();
}

void StartMenuController::PlayAsGuest() {
    SetOn(ballParticle, false);
    // The callback may run after the slide has ended, so it copies the object and the reward
    // pointer instead of capturing this.
    eng::GameObject* self = gameObject();
    RewardManager* r = reward;
    auto done = [self, r] {
        // The reward starts only once the menu has slid out, just before the menu is switched off.
        // With no animation, both happen immediately.
        if (r) r->Init();
        self->SetActive(false);
    };
    if (startMenuAnim)
        startMenuAnim->DoHide(done);
    else
        done();
}

}  // namespace game
