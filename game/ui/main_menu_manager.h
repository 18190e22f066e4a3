// MainMenuManager: the main menu: the classic game (resumed when one is in progress, with a
// "New game" choice beside it), the levels, the 100-balls game, the shop, how to play, the
// rating prompt, sharing, other games, the daily reward, the e-mail to support, the sound
// switch, and the account buttons. It shows the coin total, the player's name (or "Guest!!!")
// and today's score.
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class RewardManager;
class HowToPlay;
class RateManager;
class MenuToast;

class MainMenuManager : public eng::Component {
public:
    static inline MainMenuManager* instance = nullptr;
    static constexpr const char* kGuest = "Guest!!!";

    RewardManager* reward = nullptr;
    HowToPlay* howToplayPanel = nullptr;
    RateManager* rate = nullptr;
    std::function<void()> openShop, openLevels, openSettings, openMoreGames, share;

    eng::Ref<eng::Button> classModeBtn, newGameBtn, levelModeBtn, _100ballModeBtn, loginBtn,
        registerBtn, watchAdsBtn, shopBtn, soundSettingBtn, leaderBoardButtn, rateButton,
        settingBtn, howToPlayBtn, mailButton, shareBtn, moreGamesBtn, dailyRewardBtn, logOut,
        userInformationBtn;
    eng::ObjectRef activeWarnig;  // shown while a logged-in account is not activated
    eng::Label* starTxt2 = nullptr;    // coins
    eng::Label* userNameTxt = nullptr;
    eng::Label* highScocre = nullptr;  // today's score
    eng::Label* classicSubTxt = nullptr;  // "Resume · Score n" when a game is in progress
    eng::ObjectRef soundOffMark;          // drawn over the sound button while sound is off
    MenuToast* toast = nullptr;           // short messages (no video, a form still to come)

    void SendEmail();
    // The forgotten-password flow: the code was sent (the new-password form opens) and the
    // password was changed (both forms close).
    void ResetPassword();
    void ResetPassSuccess();
    // Asks for today's leaderboard (its window opens when the answer arrives).
    static void OpenLeaderboard();
    // Refreshes the classic button and the "New game" choice from the store.
    void RefreshResume();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: only the static parts are let go here.
    ~MainMenuManager() override;

private:
    void ShowSound();
    void OnLoginDone();
    void OnLogOutDone();
    void OnActiveDone();
    std::vector<std::pair<eng::Ref<eng::Button>, eng::HookId>> clicks_;
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> hooks_;
};

}  // namespace game
