// The screen switchboard over the whole game scene: registration, show and hide, the slides,
// and the screens each game state brings up.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/platform/log.h"
#include "game/core/game_core_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_scene_rig.h"

namespace game {
namespace {

using testing::GameSceneRig;

struct UIManagerTest : ::testing::Test {
    GameSceneRig rig;
    UIManager& ui = *UIManager::instance;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.scene->Frame(GameSceneRig::kFrame);
    }
    // A screen with a sliding child, as the panels are built.
    eng::GameObject* Panel(const char* name) {
        eng::GameObject* root = rig.scene->CreateObject(name, rig.scene->Find("Canvas"));
        eng::GameObject* card = rig.scene->CreateObject("Card", root);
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
    EXPECT_EQ(ui.Screen("LevelGrid"), grid);
    EXPECT_EQ(ui.Screen("Nothing"), nullptr);
    ui.Show("Nothing");  // unknown names do nothing
    ui.Hide("LevelGrid");
    EXPECT_FALSE(ui.IsShown("LevelGrid"));

    bool arrived = false;
    ui.FlyIn("LevelGrid", [&] { arrived = true; });
    EXPECT_TRUE(ui.IsShown("LevelGrid"));
    eng::Transform* card = grid->Find("Card")->transform();
    EXPECT_FLOAT_EQ(card->localPosition().x, -10);
    Frames(60);  // 0.25 s wait and a 0.5 s slide
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(card->localPosition().x, 0);

    bool gone = false;
    ui.FlyOut("LevelGrid", [&] { gone = true; });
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
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, UIManager::kMainMenu);
}

TEST_F(UIManagerTest, WithoutAMainMenuTheWayBackStartsAFreshClassicGame) {
    ui.mainMenu = {};  // a build of the scene without the main menu
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    Frames(1);
    eng::Log::Take();
    ui.MainMenuCallBack();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    Frames(2);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::playeMode, 0);
    EXPECT_TRUE(eng::Log::Contains("no main menu: starting a fresh classic game"));
}

}  // namespace
}  // namespace game
