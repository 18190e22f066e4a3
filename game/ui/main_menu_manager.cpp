/*
 * Wires the main menu to the rest of the game. Start subscribes the buttons and the game-wide
 * events, and from then on the handlers refresh labels, show or hide buttons and open windows.
 * Button subscriptions are kept in clicks_ and dropped in OnDestroy; those on static hooks are
 * kept in hooks_ and dropped in the destructor. The login state lives in BackendManager, and the
 * menu follows it through events: OnLoginDone and OnLogOutDone reverse each other's button
 * changes. Panels and callbacks are optional and are tested before use.
 */
#include "game/ui/main_menu_manager.h"

#include <cctype>

#include <cstdio>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/board/classic_start.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_manager.h"
#include "game/online/account_flows.h"
#include "game/online/get_leaderboard.h"
#include "game/online/sl_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/links.h"
#include "game/services/rate_manager.h"
#include "game/ui/how_to_play.h"
#include "game/ui/menu_toast.h"
#include "game/ui/reward_manager.h"

namespace game {


void MainMenuManager::Awake() { instance = this; }

void MainMenuManager::OnDestroy() {
    for (auto& [b, id] : clicks_)
        if (eng::Button* btn = b.Get()) btn->onClick.Unsubscribe(id);
    clicks_.clear();
}

MainMenuManager::~MainMenuManager() {
    // The handlers capture this menu, while the hooks are static and live on. One left subscribed
    // would call into a destroyed object.
    for (auto& [h, id] : hooks_) h->Unsubscribe(id);
    hooks_.clear();
    // Cleared only when it still points here, so a newer menu that has already registered itself
    // keeps its place.
    if (instance == this) instance = nullptr;
}

void MainMenuManager::Start() {
    if (eng::Button* b = logOut.Get()) b->gameObject()->SetActive(false);
    // Skips a button that isn't set. It stores the Ref along with the id, so OnDestroy can tell
    // whether the button still exists.
    auto bind = [this](eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* btn = b.Get()) clicks_.push_back({b, btn->onClick.Subscribe(std::move(fn))});
    };
    bind(classModeBtn, [] {
        if (ClassicStart::HasGameInProgress())
            ClassicStart::Resume();
        else
            ClassicStart::NewGame();
    });
    bind(newGameBtn, [] { ClassicStart::NewGame(); });
    bind(_100ballModeBtn, [] { GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS); });
    bind(levelModeBtn, [this] {
        if (openLevels) openLevels();
    });
    // Takes a pointer to a member, not the window itself: the manager and its field are read at
    // click time, so the account windows need not exist while the menu is being wired.
    auto window = [](eng::ObjectRef SL_Manager::*w) {
        return [w] {
            if (SL_Manager* sl = SL_Manager::instance) SL_Manager::Open(sl->*w);
            else eng::Log::Line("Account windows: not in this scene");
        };
    };
    bind(loginBtn, window(&SL_Manager::LoginWindows));
    bind(registerBtn, window(&SL_Manager::RegisterWindows));
    bind(userInformationBtn, [] {
        // Reacts only for a player who is logged in with activeStatus 0, the state for which
        // OnLoginDone also opens this notice.
        if (!BackendManager::isLogedIn || BackendManager::activeStatus != 0) return;
        if (SL_Manager* sl = SL_Manager::instance) SL_Manager::Open(sl->ActiveNotice);
    });
    bind(leaderBoardButtn, [] { OpenLeaderboard(); });
    bind(watchAdsBtn, [this] {
        // The kind of reward is set before the ad starts, so it is in place whenever the ad
        // finishes. The message below appears only when no ad could be shown.
        AdsManager::SetReward(RewardType::Bonus30Star);
        if (VideoAdsInitialize::instance && VideoAdsInitialize::instance->ShowRewardedVideo()) return;
        eng::Log::Line("No ad available: no free coins right now");
        if (toast) toast->Show(AdsManager::kNoAds);
    });
    bind(shopBtn, [this] {
        if (openShop) openShop();
    });
    bind(soundSettingBtn, [] {
        // Switches between stages 0 and 1 and ignores other values. The mark on the button follows
        // through OnSoundStageChange, not from here.
        if (AudioManager::SoundStage() == 0)
            AudioManager::SetSoundStage(1);
        else if (AudioManager::SoundStage() == 1)
            AudioManager::SetSoundStage(0);
    });
    bind(rateButton, [this] {
        if (rate)
            rate->Open();
        else
            Links::Open(Links::StorePage());
    });
    bind(settingBtn, [this] {
        if (openSettings)
            openSettings();
        else
            eng::Log::Line("Settings panel: not in this scene");
    });
    bind(howToPlayBtn, [this] {
        if (howToplayPanel) howToplayPanel->Open();
    });
    bind(mailButton, [this] { SendEmail(); });
    bind(shareBtn, [this] {
        if (share) share();
    });
    bind(moreGamesBtn, [this] {
        if (openMoreGames) openMoreGames();
    });
    bind(dailyRewardBtn, [this] {
        if (reward) reward->Init();
    });

    auto hook = [this](eng::Hook<>& h, std::function<void()> fn) { hooks_.push_back({&h, h.Subscribe(std::move(fn))}); };
    hook(GameStatistic::OnCoinChange, [this] {
        if (starTxt2) starTxt2->text = std::to_string(GameStatistic::CurrentCoin());
    });
    // Sets the coins to the value they already have. The coin label is written only by the hook
    // above, so this call must come after it.
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    ShowSound();
    hook(AudioManager::OnSoundStageChange, [this] { ShowSound(); });
    if (userNameTxt) userNameTxt->text = kGuest;
    if (highScocre) highScocre->text = std::to_string(GameStatistic::todaySavedScore());
    hook(GameStatistic::actionScoreToday, [this] {
        if (highScocre) highScocre->text = std::to_string(GameStatistic::todaySavedScore());
    });
    hook(GameCoreManager::ActionOnIdle, [this] { RefreshResume(); });
    hook(BackendManager::ActionOnLoginDone, [this] { OnLoginDone(); });
    hook(BackendManager::ActionOnLogOut, [this] { OnLogOutDone(); });
    hook(BackendManager::ActionOnActiveDone, [this] { OnActiveDone(); });
    hook(Forgot::onCodeSent, [this] { ResetPassword(); });
    hook(Forgot::onPasswordChanged, [this] { ResetPassSuccess(); });
    if (eng::GameObject* w = activeWarnig.Get()) w->SetActive(false);
    bind(logOut, [this] {
        if (!BackendManager::isLogedIn) return;
        SL_Manager::Notice("You're Loged Out!!!!", false);
        // The login state is cleared before the event is raised, so every listener already sees a
        // logged-out player.
        BackendManager::isLogedIn = false;
        BackendManager::userName.clear();
        BackendManager::userToken.clear();
        BackendManager::ActionOnLogOut.Invoke();
    });
    RefreshResume();
}

// Asks for today's board by the local date. The fields are padded with zeros, month 3 and day 5
// becoming "03-05", and the ten characters fit the buffer with room for the terminator.
void MainMenuManager::OpenLeaderboard() {
    GetLeaderboard* board = GetLeaderboard::intance;
    if (!board) {
        eng::Log::Line("Leaderboard: not in this scene");
        return;
    }
    const eng::LocalDateTime now = eng::Clock::Now();
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year, now.month, now.day);
    board->GetLeaderBoard(day, false);
}

void MainMenuManager::OnLoginDone() {
    if (eng::Button* b = loginBtn.Get()) b->gameObject()->SetActive(false);
    std::string name;
    int today = 0;
    if (BackendManager* bm = BackendManager::instance) {
        name = bm->sesionData.data.user.username;
        // The server's score only decides whether a number is shown: when it is empty the label
        // reads 0, otherwise it shows the score saved on the device.
        if (!bm->sesionData.data.user.today_highest_score.score.empty()) today = GameStatistic::todaySavedScore();
    }
    // The cast to unsigned char is required, because toupper is undefined for negative values,
    // which bytes outside ASCII can have.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (userNameTxt) userNameTxt->text = name;
    if (highScocre) highScocre->text = std::to_string(today);
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    if (eng::Button* b = registerBtn.Get()) b->gameObject()->SetActive(false);
    if (eng::Button* b = logOut.Get()) b->gameObject()->SetActive(true);
    // Three cases: an account not yet activated gets the notice and the warning mark, a non-zero
    // dailyReward leads to DoNoThing, and otherwise the daily reward starts.
    if (BackendManager::activeStatus == 0) {
        if (SL_Manager* sl = SL_Manager::instance) SL_Manager::Open(sl->ActiveNotice);
        if (eng::GameObject* w = activeWarnig.Get()) w->SetActive(true);
    } else if (BackendManager::dailyReward != 0) {
        if (reward) reward->DoNoThing();
    } else if (reward) {
        reward->Init();
    }
}

void MainMenuManager::OnLogOutDone() {
    if (eng::Button* b = loginBtn.Get()) b->gameObject()->SetActive(true);
    if (eng::Button* b = registerBtn.Get()) b->gameObject()->SetActive(true);
    if (userNameTxt) userNameTxt->text = kGuest;
    if (highScocre) highScocre->text = std::to_string(GameStatistic::todaySavedScore());
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    if (eng::Button* b = logOut.Get()) b->gameObject()->SetActive(false);
    if (eng::GameObject* w = activeWarnig.Get()) w->SetActive(false);
}

void MainMenuManager::OnActiveDone() {
    if (eng::GameObject* w = activeWarnig.Get()) w->SetActive(false);
    SL_Manager* sl = SL_Manager::instance;
    if (!sl) return;
    // The reward is passed as Close's callback instead of being started here. Without an account
    // manager the method has already returned, and no reward starts.
    SL_Manager::Close(sl->ActiveWindows, [this] {
        if (reward) reward->Init();
    });
}

void MainMenuManager::ResetPassword() {
    eng::Log::Line("Do SHow Reset Panel");
    if (SL_Manager* sl = SL_Manager::instance) SL_Manager::Open(sl->ResetPassWindows);
}

void MainMenuManager::ResetPassSuccess() {
    SL_Manager::Notice("Your password has been changed!", false);
    // Both are closed because ResetPassword opens the second window without closing the first.
    if (SL_Manager* sl = SL_Manager::instance) {
        SL_Manager::Close(sl->ForgotPassWindows);
        SL_Manager::Close(sl->ResetPassWindows);
    }
}

// A classic game may have begun or ended while the menu was hidden.
void MainMenuManager::OnEnable() { RefreshResume(); }

void MainMenuManager::ShowSound() {
    if (eng::GameObject* m = soundOffMark.Get()) m->SetActive(AudioManager::SoundStage() != 0);
}

// Uses the same test as the classic button's click, so the caption and the action agree. With a
// score of 36 it reads "Resume - Score 36", and the separate new-game button appears only then.
void MainMenuManager::RefreshResume() {
    const bool resumable = ClassicStart::HasGameInProgress();
    if (eng::Button* b = newGameBtn.Get()) b->gameObject()->SetActive(resumable);
    if (classicSubTxt)
        classicSubTxt->text = resumable ? "Resume - Score " + std::to_string(GameStatistic::CurrentClassicScore())
                                        : "Endless rows";
}

void MainMenuManager::SendEmail() {
    Links::Open(Links::MailTo(Links::SupportMail(), "My Subject", "My Body\r\nFull of non-escaped chars"));
}

}  // namespace game
