// StartMenuController: the start menu shown once the privacy policy is accepted: play as a
// guest, log in and play, the leaderboard, the shop, the settings and the store page. It hands
// over to the main menu, which is already showing beneath it.
#pragma once
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
}

namespace game {

class UIAnimationFlyIn;
class RewardManager;

class StartMenuController : public eng::Component {
public:
    UIAnimationFlyIn* startMenuAnim = nullptr;
    eng::ObjectRef loginAndPlay;              // the log-in panel (a UIAnimationFlyIn)
    std::function<void()> openShop;           // slides the shop in on its first tab
    std::function<void()> openSettings;       // slides the settings in
    std::function<void()> openLeaderboard;    // today's leaderboard
    RewardManager* reward = nullptr;
    eng::ObjectRef ballParticle;
    eng::Ref<eng::Button> loginAndPlayBtn, playAsGuest, leaderBoardBtn, shopButton, rateButton,
        settingBtn, homeButton;

    // Flies the start menu out, then offers the daily reward.
    void PlayAsGuest();

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<eng::Ref<eng::Button>, eng::HookId>> subs_;
    eng::HookId loginDone_ = 0;
};

}  // namespace game
