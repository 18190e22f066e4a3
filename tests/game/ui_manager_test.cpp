// The screen switchboard over the whole game scene: registration, show and hide, the slides,
// and the screens each game state brings up.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/platform/log.h"
#include <string>
#include <tuple>

#include "engine/store/prefs.h"
#include "engine/ui/slider.h"
#include "engine/render/text_renderer.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/main_game_manager.h"
#include "game/levels/level_manager.h"
#include "game/ui/reward_notice.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_scene_rig.h"

namespace game {
namespace {

using testing::GameSceneRig;

struct UIManagerTest : ::testing::Test {
    GameSceneRig rig;
    // The order of the members matters: they are initialised from top to bottom, so the rig is
    // built before this reference is bound to the instance, which must not be null by then.
    UIManager& ui = *UIManager::instance;

    // Advances the scene by whole frames of one fixed length, so the waits in these tests don't
    // depend on the real clock.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.scene->Frame(GameSceneRig::kFrame);
    }
    // A screen with a sliding child, as the panels are built.
    eng::GameObject* Panel(const char* name) {
        eng::GameObject* root = rig.scene->CreateObject(name, rig.scene->Find("Canvas"));
        eng::GameObject* card = rig.scene->CreateObject("Card", root);
        // The slide moves the card and not the root, which is why the test reads the card's local
        // position.
        root->AddComponent<UIAnimationFlyIn>()->mainChild = card->transform();
        return root;
    }
};

TEST_F(UIManagerTest, RegisteredScreensShowHideAndSlide) {
    eng::GameObject* menu = Panel(UIManager::kMainMenu);
    eng::GameObject* grid = Panel("LevelGrid");
    ui.RegisterScreen(UIManager::kMainMenu, menu);
    ui.RegisterScreen("LevelGrid", grid, ScreenKind::Panel);
    EXPECT_EQ(ui.mainMenu.Get(), menu);  // a fixed name fills its field
    // A screen is found again by the string it was registered under. An unregistered name gives
    // null, so a caller has to check before using the result.
    EXPECT_EQ(ui.Screen("LevelGrid"), grid);
    EXPECT_EQ(ui.Screen("Nothing"), nullptr);
    ui.Show("Nothing");  // unknown names do nothing
    // Hidden first, so that the later IsShown check proves that FlyIn itself turns the screen on.
    ui.Hide("LevelGrid");
    EXPECT_FALSE(ui.IsShown("LevelGrid"));

    bool arrived = false;
    ui.FlyIn("LevelGrid", [&] { arrived = true; });
    EXPECT_TRUE(ui.IsShown("LevelGrid"));
    eng::Transform* card = grid->Find("Card")->transform();
    // No frame has run since FlyIn, so the call itself must have put the card at its starting
    // place, 10 units to the left.
    EXPECT_FLOAT_EQ(card->localPosition().x, -10);
    Frames(60);  // 0.25 s wait and a 0.5 s slide
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(card->localPosition().x, 0);

    bool gone = false;
    ui.FlyOut("LevelGrid", [&] { gone = true; });
    // The screen has to stay on until the slide ends, or the player would see it vanish at once.
    // It is still shown after 10 frames, and by 40 it is hidden and the callback has run.
    Frames(10);
    EXPECT_TRUE(ui.IsShown("LevelGrid"));  // still sliding out
    Frames(30);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(ui.IsShown("LevelGrid"));
}

TEST_F(UIManagerTest, GameStatesBringUpTheirScreens) {
    ui.Hide(UIManager::kWelcome);  // the start-up pictures are not what this is about
    eng::GameObject* menu = Panel(UIManager::kMainMenu);
    ui.RegisterScreen(UIManager::kMainMenu, menu);
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    Frames(1);
    EXPECT_TRUE(ui.IsShown(UIManager::kMainGame));
    EXPECT_FALSE(ui.IsShown(UIManager::kMainMenu));
    EXPECT_TRUE(ui.topUiClassic.Get()->activeSelf());

    ui.MainMenuCallBack();
    Frames(2);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    EXPECT_TRUE(ui.IsShown(UIManager::kMainMenu));
    EXPECT_FALSE(ui.IsShown(UIManager::kMainGame));
    auto shown = ui.VisibleScreens();
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, UIManager::kMainMenu);
}

TEST_F(UIManagerTest, WithoutAMainMenuTheWayBackStartsAFreshClassicGame) {
    ui.mainMenu = {};  // a build of the scene without the main menu
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    Frames(1);
    eng::Log::Take();
    ui.MainMenuCallBack();
    // The callback only sets the state to IDLE. The fresh game comes from the frames that follow,
    // which is why PLAY is checked after two of them.
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    Frames(2);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::playeMode, 0);
    EXPECT_TRUE(eng::Log::Contains("no main menu: starting a fresh classic game"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using testing::GameSceneRig;

struct GameScreenRules : ::testing::Test {
    GameSceneRig rig;
    UIManager& ui = *UIManager::instance;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.scene->Frame(GameSceneRig::kFrame);
    }
    // A notice that doesn't exist counts as not shown, the same as one whose object is switched
    // off.
    bool NoticeShown() {
        RewardNotice* n = ui.rewardNotice.Get();
        return n && n->gameObject()->activeSelf();
    }
    // Reads the notice and its label without a null check, so call it only when a notice is
    // expected to be up.
    std::string NoticeAmount() { return ui.rewardNotice.Get()->rewardAmount.Get()->text; }
};

// The level reward bar's bonus at a cleared level: +10 at a multiple of 5, +25 at a multiple
// of 10, each once until the other has been given.
TEST_F(GameScreenRules, ALevelClearOffersTheBonusOfItsRewardMark) {
    // One row of the table: the three stored counters before the game over, the notice text
    // expected, and the same counters afterwards.
    struct Case {
        int reward, reward10, reward20;
        const char* amount;  // "" for no notice
        int rewardAfter, reward10After, reward20After;
    };
    // The mark 10 is also a multiple of 5, but it gives +25, sets reward20 to 1 and puts the
    // reward back to 0. With reward20 already 1 it gives nothing, even though reward10 is 0, so it
    // doesn't fall back to +10. The mark 5 sets reward10 and leaves the reward at 5.
    for (Case c : {Case{7, 0, 0, "", 7, 0, 0}, Case{5, 0, 0, "+10", 5, 1, 0}, Case{5, 1, 0, "", 5, 1, 0},
                   Case{10, 0, 0, "+25", 0, 0, 1}, Case{10, 0, 1, "", 10, 0, 1}}) {
        SCOPED_TRACE(c.reward);
        // All rows share one scene and one set of stored values, so each row writes all three
        // counters and inherits none from the row before.
        eng::Prefs::SetInt(HashConst::rewardLevel, c.reward);
        eng::Prefs::SetInt("reward10", c.reward10);
        eng::Prefs::SetInt("reward20", c.reward20);
        // A notice left up by the previous row would make a row that expects none fail, such as
        // the second 5 after the first.
        if (RewardNotice* n = ui.rewardNotice.Get()) n->gameObject()->SetActive(false);
        GameCoreManager::playeMode = 1;
        LevelManager::SetlevelClear(true);
        ui.GameOver(1);
        EXPECT_EQ(NoticeShown(), c.amount[0] != 0);
        // NoticeAmount returns a std::string, so this compares the text and not the pointers.
        if (c.amount[0]) EXPECT_EQ(NoticeAmount(), c.amount);
        else EXPECT_TRUE(ui.resultText.Get()->text == "CLEAR!!!") << "the result at once";
        EXPECT_EQ(GameStatistic::CurrentReward(), c.rewardAfter);
        EXPECT_EQ(eng::Prefs::GetInt("reward10"), c.reward10After);
        EXPECT_EQ(eng::Prefs::GetInt("reward20"), c.reward20After);
    }
}

TEST_F(GameScreenRules, The100BallsBarOffersTenAtFiveAndTwentyFiveAtTen) {
    // The first row fixes the element type as int, const char*, int, and the plain braces after it
    // convert to that. At 5 the counter stays at 5 after the notice, while at 10 it goes back to
    // 0.
    for (auto [counter, amount, after] : {std::tuple{7, "", 7}, {5, "+10", 5}, {10, "+25", 0}}) {
        SCOPED_TRACE(counter);
        eng::Prefs::SetInt(HashConst::reward100, counter);
        if (RewardNotice* n = ui.rewardNotice.Get()) n->gameObject()->SetActive(false);
        GameCoreManager::playeMode = 2;
        ui.GameOver(2);
        EXPECT_EQ(NoticeShown(), amount[0] != 0);
        if (amount[0]) EXPECT_EQ(NoticeAmount(), amount);
        // The bar keeps the count from before the reset: at 10 the slider shows 10 while the
        // stored counter is already 0.
        EXPECT_EQ(ui._100BallRewardSlider.Get()->value(), counter);
        EXPECT_EQ(GameStatistic::Current100Reward(), after);
    }
}

TEST_F(GameScreenRules, ABoosterPressedTwiceInATurnIsUsedOnceAndNoneDuringTheTips) {
    MainGameManager& m = *MainGameManager::instance;
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    Frames(2);
    eng::Prefs::SetInt("TNT", 3);
    // No frame runs between the two presses, so both fall in the same turn and the stock goes from
    // 3 to 2, not to 1.
    m.OnTNT();
    m.OnTNT();
    EXPECT_EQ(eng::Prefs::GetInt("TNT"), 2) << "one bomb";

    GameCoreManager::SetGAMESTATE(GameState::PREPLAY);
    // Cleared so that the press above can't be what blocks the bomb here. Only the PREPLAY state
    // is left to refuse it.
    MainGameManager::isUsingTNT = false;
    // Stocks above zero make the check meaningful: a booster that stays at 3 was refused, not
    // merely used up.
    eng::Prefs::SetInt("Laze", 3);
    eng::Prefs::SetInt("_100", 3);
    m.OnTNT();
    m.OnLaze();
    m.On100Balls();
    EXPECT_EQ(eng::Prefs::GetInt("TNT"), 2);
    EXPECT_EQ(eng::Prefs::GetInt("Laze"), 3);
    EXPECT_EQ(eng::Prefs::GetInt("_100"), 3);
}

}  // namespace
}  // namespace game
