// WelcomeScreenManager: the welcome screen of the account overlay: register, play as a guest,
// how to play. It goes once the player plays as a guest, logs in or registers.
#pragma once
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
}

namespace game {

class HowToPlay;

class WelcomeScreenManager : public eng::Component {
public:
    eng::Ref<eng::Button> registerButton, playAsGuestBtn, howToPlayBtn, howToPlayBackBtn;
    HowToPlay* howToPlayPanel = nullptr;
    eng::ObjectRef rewardManagerObj;
    std::function<void()> openRegister;  // the account overlay's registration window
    std::function<void()> onPlayAsGuest;  // what else playing as a guest does (the start menu goes)

    // Called by the account flows once a log-in or a registration succeeded.
    void OnAccountDone();

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<eng::Ref<eng::Button>, eng::HookId>> subs_;
    eng::HookId loginDone_ = 0, registered_ = 0;
};

}  // namespace game
