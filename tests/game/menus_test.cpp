// The menus over the whole game scene: skins, the shop, the daily reward, rating, the policy,
// how to play, the tips before a level, the support e-mail and resuming a classic game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block_spawner.h"
#include "game/board/classic_start.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_manager.h"
#include "game/services/links.h"
#include "game/services/policy.h"
#include "game/services/rate.h"
#include "game/services/rate_manager.h"
#include "game/shop/ball_skin.h"
#include "game/shop/shop_button_ui.h"
#include "game/shop/shop_manager.h"
#include "game/shop/skin_painter.h"
#include "game/ui/how_to_play.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/reward_manager.h"
#include "game/ui/start_effect.h"
#include "game/ui/tips_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_scene_rig.h"

namespace game {
namespace {

using eng::Prefs;
using testing::GameSceneRig;

// Plays through the menus as a player would, by invoking button events and stepping frames, then
// checks panels, labels and stored values. Each fixture test gets a new scene, and links the game
// opens are collected in a list instead of reaching the system. Much of the game's state is
// static, so tests set the flags they depend on and the destructor puts the link handler and the
// real clock back. Results of slides and waits are visible only after enough frames have been run.
struct MenusTest : ::testing::Test {
    std::vector<std::string> opened;
    GameSceneRig rig;

    MenusTest() {
        // The handler captures this fixture, so the destructor has to replace it before the list
        // it writes to is gone. Returning true reports the link as opened.
        eng::SetOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~MenusTest() override {
        eng::SetOpenURLHandler({});
        eng::Clock::UseRealClock();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.scene->Frame(GameSceneRig::kFrame);
    }
    // Counts 60 frames as a second, cuts off the fraction and adds one frame to get past the
    // boundary: 1.5 gives 91 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    // Invokes the event directly, so neither a pointer position nor the button's interactable
    // state is consulted. The assertion leaves only this helper: a missing button fails the test,
    // but the caller's next lines still run.
    static void Click(eng::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    eng::Button* ButtonAt(const std::string& path) {
        eng::GameObject* go = rig.scene->Find(path);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    // The wait lets the shop's opening finish before its state is checked. The caller gets the
    // live manager, not a copy.
    ShopManager& OpenShop() {
        Click(ButtonAt("Canvas/MainMenu/Shop"));
        Seconds(1);
        EXPECT_TRUE(UIManager::instance->IsShown(UIManager::kShopMenu));
        return *ShopManager::instance;
    }
};

TEST(BallSkins, TwelveOrMoreThatDifferAtAGlance) {
    const auto& skins = BallSkins();
    ASSERT_GE(skins.size(), 12u);
    // No two skins share body shape, body colour and detail count: each reads differently.
    std::set<std::tuple<int, unsigned, std::size_t>> looks;
    std::set<std::string> names;
    for (const BallSkin& s : skins) {
        const eng::Color c = s.body().color;
        // Packs the colour into one number, eight bits a channel, so that it can be part of a set
        // key: full red with no green or blue becomes 255 << 16. Fractions are cut off, so colours
        // closer than one step count as equal.
        unsigned rgb = unsigned(c.r * 255) << 16 | unsigned(c.g * 255) << 8 | unsigned(c.b * 255);
        looks.insert({static_cast<int>(s.body().shape), rgb, s.layers.size()});
        names.insert(s.name);
        EXPECT_LE(s.layers.size(), 5u) << s.name;
    }
    // A set drops duplicates, so equal sizes mean that no look was repeated. The same holds for
    // the names.
    EXPECT_EQ(looks.size(), skins.size());
    EXPECT_EQ(names.size(), skins.size());
    // An index outside the list gives the nearest end instead of failing, so a stored skin number
    // that no longer fits still yields a skin.
    EXPECT_EQ(&BallSkinAt(-3), &skins.front());
    EXPECT_EQ(&BallSkinAt(999), &skins.back());
}

TEST_F(MenusTest, TheShopUnlocksAndSelectsSkinsAndTheLauncherWearsThem) {
    ShopManager& shop = OpenShop();
    ASSERT_EQ(shop.shopButtons.size(), BallSkins().size());
    // A fresh install: only the first skin is ready.
    for (ShopButtonUI* b : shop.shopButtons)
        EXPECT_EQ(b->noticeTxt->text, b->itemData->id == 0 ? ShopButtonUI::kTapToSelect
                                                            : ShopButtonUI::kAdsToUnlock);

    // A locked skin asks for a video; there is none, so nothing changes.
    eng::Log::Take();
    shop.shopButtons[3]->OnTap();
    EXPECT_TRUE(eng::Log::Contains("No ad available"));
    EXPECT_EQ(shop.shopButtons[3]->noticeTxt->text, ShopButtonUI::kAdsToUnlock);

    // The video's reward unlocks exactly that skin; the shop stays open and nothing is selected.
    ShopManager::Unlock(3);
    for (ShopButtonUI* b : shop.shopButtons)
        EXPECT_EQ(b->itemData->isUnlock, b->itemData->id == 0 || b->itemData->id == 3) << b->itemData->id;
    EXPECT_EQ(GameStatistic::CurrentBall(), 0);
    EXPECT_TRUE(UIManager::instance->IsShown(UIManager::kShopMenu));

    // Tapping it selects it, closes the shop and repaints the launcher at once.
    shop.shopButtons[3]->OnTap();
    EXPECT_EQ(Prefs::GetInt("CurrentBall"), 3);
    EXPECT_TRUE(eng::Log::Contains("Select Ball: 3"));
    Seconds(1);
    EXPECT_FALSE(UIManager::instance->IsShown(UIManager::kShopMenu));
    // The painter's number and the sprite itself are both checked, because the number alone would
    // not show that the picture had changed.
    eng::SpriteRenderer* rest = BallLauncher::instance->ballLauncherSpr;
    EXPECT_EQ(rest->gameObject()->GetComponent<SkinPainter>()->painted(), 3);
    EXPECT_EQ(rest->sprite, BallSkinAt(3).body());

    // A restart of the game keeps the chosen skin.
    GameCoreManager::instance->ResetData();
    EXPECT_EQ(GameStatistic::CurrentBall(), 3);
}

TEST_F(MenusTest, CoinsInTheShopFollowEveryChangeEvenWhileHidden) {
    ShopManager& shop = OpenShop();
    // The shop is closed before the coins change, so the label cannot owe its new text to the
    // panel being opened.
    UIManager::instance->Shop(false);
    Seconds(1);
    GameStatistic::SetCoin(345);
    EXPECT_EQ(shop.coinTxt->text, "345");
}

TEST_F(MenusTest, TheDailyRewardPaysOncePerCalendarDay) {
    // The clock is pinned with an explicit offset. 10:00 and 23:59 share one key, while 00:01 on
    // the next date, two minutes later, gives a new one: the calendar date counts, not 24 hours
    // passing.
    eng::Clock::SetFixed("2026-12-23T10:00:00+07:00");
    const std::string day1 = RewardManager::TodayKey();
    eng::Clock::SetFixed("2026-12-23T23:59:00+07:00");
    EXPECT_EQ(RewardManager::TodayKey(), day1);
    RewardManager& reward = *RewardManager::instance;
    GameStatistic::SetCoin(50);

    reward.Init();
    ASSERT_TRUE(reward.rewardPanel.Get()->activeSelf());
    Seconds(1);
    // One claim takes the coins from 50 to 150. If the second press also paid, the total would be
    // 250.
    reward.Claim();
    reward.Claim();  // a second press while the panel slides out pays nothing
    Seconds(1.5f);
    EXPECT_EQ(GameStatistic::CurrentCoin(), 150);
    EXPECT_FALSE(reward.rewardPanel.Get()->activeSelf());
    // The day's key is also the name of the stored mark, which is how a later Init and Claim know
    // that the day has been paid.
    EXPECT_EQ(Prefs::GetInt(day1), 1);

    // The same day: no panel, and a claim is refused.
    reward.Init();
    EXPECT_FALSE(reward.rewardPanel.Get()->activeSelf());
    reward.Claim();
    Seconds(1);
    EXPECT_EQ(GameStatistic::CurrentCoin(), 150);

    // The next day it is due again.
    eng::Clock::SetFixed("2026-12-24T00:01:00+07:00");
    EXPECT_NE(RewardManager::TodayKey(), day1);
    reward.Init();
    EXPECT_TRUE(reward.rewardPanel.Get()->activeSelf());
}

TEST_F(MenusTest, TheRatePromptSendsOnlyHighRatingsToTheStore) {
    RateManager& rate = *RateManager::Instance();
    // Stars are numbered from 0, so tapping star 2 lights three and tapping star 3 lights four,
    // the lowest rating that opens the store. The low rating after two high ones shows that
    // neither the lit stars nor the store decision carries over.
    struct Case {
        int star;  // -1: confirm without tapping
        bool toStore;
        int lit;
    } cases[] = {{-1, false, 0}, {2, false, 3}, {3, true, 4}, {4, true, 5}, {1, false, 2}};
    // The rating is static and would otherwise keep a value from before, which the first case,
    // confirming without a tap, would then pick up.
    RateManager::starRate = 0;
    for (const Case& c : cases) {
        opened.clear();
        rate.Open();
        Seconds(1);
        if (c.star >= 0) RateManager::OnClickRateBtn(c.star);
        int lit = 0;
        // Each comparison adds 0 or 1, so the sum is the number of stars in the lit colour.
        for (Rate* r : rate.rateBtn) lit += r->rateImg->color == rate.yellowBtn;
        EXPECT_EQ(lit, c.lit) << c.star;
        Click(rate.rateButton.Get());
        Seconds(1);
        EXPECT_FALSE(rate.gameObject()->activeSelf()) << c.star;
        // The whole list is compared, so a high rating must open the store page exactly once and a
        // low one must open nothing.
        EXPECT_EQ(opened, c.toStore ? std::vector<std::string>{Links::StorePage()} : std::vector<std::string>{})
            << c.star;
    }
}

TEST_F(MenusTest, ALogInTakesAwayTheStartScreensAndTheRatePromptsRegisterHint) {
    RateManager& rate = *RateManager::Instance();
    rate.Open();
    Seconds(1);
    eng::GameObject* hint = rate.registerAndWin.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf()) << "a guest is invited to register";
    eng::GameObject* start = rig.scene->Find("Canvas/StartMenu");
    eng::GameObject* welcome = rig.scene->Find("Canvas/AccountWelcome");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(welcome, nullptr);
    // Both screens are switched on by hand, so that finding them inactive later can only be the
    // effect of the log-in.
    start->SetActive(true);
    welcome->SetActive(true);
    Frames(2);
    // The flag is set before the event is raised, so that listeners which read it already see a
    // logged-in player.
    BackendManager::isLogedIn = true;
    BackendManager::ActionOnLoginDone.Invoke();
    Frames(2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(start->activeSelf());
    EXPECT_FALSE(welcome->activeSelf());
    // The flag is static and outlives the fixture, so it is cleared for the tests that follow.
    BackendManager::isLogedIn = false;
}

TEST_F(MenusTest, ThePolicyIsAcceptedOnlyWithTheToggleOn) {
    Seconds(3.2f);  // the welcome picture, then the policy
    Policy& policy = *rig.scene->Find("Canvas/Policy")->GetComponent<Policy>();
    ASSERT_TRUE(policy.gameObject()->activeSelf());
    eng::Button* ok = policy.Okbutton.Get();
    EXPECT_FALSE(ok->IsInteractable());
    policy.agreeToggle.Get()->SetIsOn(true);
    EXPECT_TRUE(ok->IsInteractable());
    policy.agreeToggle.Get()->SetIsOn(false);  // off again: blocked again
    EXPECT_FALSE(ok->IsInteractable());
    // Moving the toggle stores nothing by itself. Acceptance is written only when the button is
    // pressed.
    EXPECT_EQ(Prefs::GetInt("Policy"), 0);

    policy.agreeToggle.Get()->SetIsOn(true);
    Click(ok);
    EXPECT_EQ(Prefs::GetInt("Policy"), 1);
    EXPECT_FALSE(policy.gameObject()->activeSelf());
    EXPECT_TRUE(UIManager::instance->IsShown(UIManager::kStartMenu));
    policy.Init();  // accepted once: never asked again
    EXPECT_FALSE(policy.gameObject()->activeSelf());
}

TEST_F(MenusTest, HowToPlayPagesWrapAndShowOneDotAndCaption) {
    HowToPlay& how = *rig.scene->Find("Canvas/HowToPlay")->GetComponent<HowToPlay>();
    how.Open();
    Frames(2);
    const int n = how.pageCount();
    ASSERT_GE(n, 4);
    ASSERT_GE(how.textTuto.size(), how.toggles.size());
    // Goes over every page, not just the current one, so a dot, caption or picture left on from
    // the page before is caught as well.
    auto check = [&](int page) {
        EXPECT_EQ(how.index, page);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(how.toggles[i]->isOn(), i == page) << page;
            EXPECT_EQ(how.textTuto[i].Get()->activeSelf(), i == page) << page;
            EXPECT_EQ(how.howToPlaySpr[i].Get()->activeSelf(), i == page) << page;
        }
    };
    check(0);
    // Stepping back from page 0 lands on the last page: with four pages, on 3.
    how.Turn(-1);
    check(n - 1);
    how.Turn(1);
    check(0);
    // From page 0, n - 1 steps reach the last page without wrapping. With four pages that is three
    // steps, and the next one returns to 0.
    for (int i = 0; i < n - 1; ++i) how.Turn(1);
    check(n - 1);
    how.Turn(1);
    check(0);
}

TEST_F(MenusTest, TheTipsPanelStartsTheLevelAfterItsSlides) {
    std::vector<GameState> states;
    GameCoreManager::OnGameStateChange += [&](GameState s) { states.push_back(s); };
    GameCoreManager::SetGAMESTATE(GameState::PREPLAY);
    TipsManager& tips = *TipsManager::instance;
    Frames(1);
    EXPECT_TRUE(tips.gameObject()->activeSelf());
    // After a single frame the panel is still in its starting wait, so it must stand exactly at
    // its outside position.
    EXPECT_FLOAT_EQ(tips.panel->localPosition().x, -10);
    Seconds(2.2f);  // 0.5 s wait, 1.5 s slide in
    EXPECT_NEAR(tips.panel->localPosition().x, 0, 1e-3);
    // About 7.2 s have passed by the first check and the level must not have begun. The further
    // 1.8 s bring the total to about 9 s, by which time the panel must have closed.
    Seconds(5.f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PREPLAY);  // still reading the tips
    Seconds(1.8f);
    ASSERT_FALSE(states.empty());
    // The recorded history is searched instead of the current state, because the game may have
    // moved on from INIT_LEVEL by now.
    EXPECT_NE(std::find(states.begin(), states.end(), GameState::INIT_LEVEL), states.end());
    EXPECT_FALSE(tips.gameObject()->activeSelf());
    EXPECT_TRUE(tips.startEffect->gameObject()->activeSelf());
}

TEST_F(MenusTest, TheMenuGreetsAGuestAndMailsSupportWithEscapedText) {
    MainMenuManager& menu = *MainMenuManager::instance;
    EXPECT_EQ(menu.userNameTxt->text, "Guest!!!");
    EXPECT_FALSE(menu.logOut.Get()->gameObject()->activeSelf());
    GameStatistic::SetTodaySavedScore(42);
    EXPECT_EQ(menu.highScocre->text, "42");
    menu.SendEmail();
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. Spaces must appear as %20 and the line break as %0D%0A.
    EXPECT_EQ(opened[0].rfind("mailto:" + Links::SupportMail() + "?subject=My%20Subject&body=My%20Body%0D%0AFull%20of", 0), 0u)
        << opened[0];
    // In a mailto link a plus sign stands for itself, so spaces written that way would appear as
    // pluses in the mail.
    EXPECT_EQ(opened[0].find('+'), std::string::npos);

    // The sound button flips the setting and its picture follows.
    eng::GameObject* off = menu.soundOffMark.Get();
    EXPECT_FALSE(off->activeSelf());
    Click(menu.soundSettingBtn.Get());
    // The stored value is inverted: 1 means the sound is off and 0 means it is on.
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
    EXPECT_TRUE(off->activeSelf());
    Click(menu.soundSettingBtn.Get());
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    EXPECT_FALSE(off->activeSelf());
}

TEST_F(MenusTest, LoggingInAndOutSwitchesTheMenusAccountLook) {
    MainMenuManager& menu = *MainMenuManager::instance;
    ASSERT_NE(BackendManager::instance, nullptr);
    // These fields take the place of a server answer. They must be filled before ActionOnLoginDone
    // is raised, since the menu takes the name from them and shows it in capitals.
    BackendManager::instance->sesionData.data.user.username = "ann";
    BackendManager::instance->sesionData.data.user.daily_gift = 0;
    BackendManager::isLogedIn = true;
    BackendManager::activeStatus = 1;
    BackendManager::dailyReward = 0;
    BackendManager::ActionOnLoginDone.Invoke();
    EXPECT_EQ(menu.userNameTxt->text, "ANN");
    EXPECT_TRUE(menu.logOut.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(menu.loginBtn.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(RewardManager::instance->rewardPanel.Get()->activeSelf());  // today's gift is due

    int logouts = 0;
    // Counting through the event separates a real log-out from a press that changes nothing: the
    // guest's press further down must leave the count at 1.
    BackendManager::ActionOnLogOut += [&] { ++logouts; };
    Click(menu.logOut.Get());
    EXPECT_FALSE(BackendManager::isLogedIn);
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(menu.userNameTxt->text, "Guest!!!");
    EXPECT_FALSE(menu.logOut.Get()->gameObject()->activeSelf());
    Click(menu.logOut.Get());  // a guest's log-out does nothing
    EXPECT_EQ(logouts, 1);
}

TEST_F(MenusTest, OnlyAClassicGameInProgressIsOfferedForResuming) {
    MainMenuManager& menu = *MainMenuManager::instance;
    EXPECT_FALSE(ClassicStart::HasGameInProgress());
    EXPECT_FALSE(menu.newGameBtn.Get()->gameObject()->activeSelf());

    Click(menu.classModeBtn.Get());
    Frames(2);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_TRUE(ClassicStart::HasGameInProgress());
    // The stored number of pieces is kept to compare with the one after resuming; an added row
    // would raise it.
    const int pieces = Prefs::GetInt("BlockSpawnedSize");
    // The score is set directly, so that no shot has to be played to get a known number for the
    // caption and the resumed game.
    GameStatistic::SetClassicScore(17);

    // Back to the menu mid-game: the game is offered.
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    Frames(1);
    EXPECT_TRUE(menu.newGameBtn.Get()->gameObject()->activeSelf());
    EXPECT_EQ(menu.classicSubTxt->text, "Resume - Score 17");

    // Resuming rebuilds the saved board without a new row, score kept.
    Click(menu.classModeBtn.Get());
    Seconds(2);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(Prefs::GetInt("BlockSpawnedSize"), pieces);
    EXPECT_EQ(GameStatistic::CurrentClassicScore(), 17);
    EXPECT_EQ(BlockSpawner::instance->rowsSpawned, 1);

    // A lost game is never offered; "New game" starts clean.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    // Checked without running a frame: the change to GAMEOVER itself must already withdraw the
    // offer.
    EXPECT_FALSE(ClassicStart::HasGameInProgress());
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    Frames(1);
    EXPECT_FALSE(menu.newGameBtn.Get()->gameObject()->activeSelf());
    Click(menu.classModeBtn.Get());
    Frames(2);
    // The earlier game was left at 17, so 0 shows that the new start cleared the score and did not
    // carry it over.
    EXPECT_EQ(GameStatistic::CurrentClassicScore(), 0);
}

}  // namespace
}  // namespace game
