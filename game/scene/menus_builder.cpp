/*
 * Creates the menu screens and panels under the canvas, then connects them with callbacks and
 * direct pointers. Creation comes first because the links cross in several directions, for example
 * between the start menu and the account welcome. Most callbacks run on a later press and look up
 * UIManager or ShareManager at that moment, while the screens themselves are captured when the
 * links are made. The reward notice and the pause panel are taken from the UIManager, and their
 * links are skipped if it holds none at that point.
 */
#include "game/scene/menus_builder.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/levels/level_grid.h"
#include "game/services/check_connection.h"
#include "game/services/more_game_ctrl.h"
#include "game/services/policy.h"
#include "game/services/rate_manager.h"
#include "game/services/share_manager.h"
#include "game/shop/shop_manager.h"
#include "game/online/sl_manager.h"
#include "game/ui/how_to_play.h"
#include "game/ui/pause_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_screens.h"
#include "game/ui/reward_manager.h"
#include "game/ui/reward_notice.h"
#include "game/ui/setting_manager.h"
#include "game/ui/start_menu_controller.h"
#include "game/ui/tips_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/welcome_screen_manager.h"

namespace game {

namespace {

// Runs the connection check once the scene has started.
class ConnectionStarter : public eng::Component {
public:
    CheckConnection* check = nullptr;
    // Switches itself off after the first run, as the check needs starting only once.
    void Start() override {
        if (check) check->Init();
        SetEnabled(false);
    }
};

}  // namespace

void BuildMenus(UIManager& ui, eng::GameObject* canvas, const GameSceneOptions& options) {
    eng::Scene* scene = canvas->scene();
    scene->CreateObject("ShareManager", canvas)->AddComponent<ShareManager>();

    MainMenuManager* menu = BuildMainMenuScreen(ui, canvas);
    eng::GameObject* grid = BuildLevelGridScreen(ui, canvas);
    ShopManager* shop = BuildShopScreen(ui, canvas);
    BuildTipsPanel(ui, canvas);
    HowToPlay* how = BuildHowToPlayPanel(ui, canvas);
    RewardManager* reward = BuildDailyRewardPanel(ui, canvas);
    RateManager* rate = BuildRatePanel(ui, canvas);
    MoreGameCtrl* more = BuildMoreGamesPanel(ui, canvas);
    SettingManager* settings = BuildSettingsPanel(ui, canvas);
    StartMenuController* start = BuildStartMenuScreen(ui, canvas);
    WelcomeScreenManager* account = BuildAccountWelcomeScreen(ui, canvas);
    Policy* policy = BuildPolicyScreen(ui, canvas);
    BuildWelcomePicture(ui, canvas);
    eng::GameObject* overlay = BuildAccountOverlay(ui, canvas);

    // Captures the shop by value, so the same callback can be copied to both the main menu and the
    // start menu. The shop screen is opened before container 0 is selected.
    auto openShop = [shop] {
        if (UIManager::instance) UIManager::instance->Shop(true);
        if (shop) shop->ActiveShopContainer(0);
    };
    menu->reward = reward;
    menu->howToplayPanel = how;
    menu->rate = rate;
    menu->openShop = openShop;
    LevelGrid* levelGrid = grid->GetComponent<LevelGrid>();
    menu->openLevels = [levelGrid] {
        if (levelGrid) levelGrid->Open();
    };
    // Holds an object reference instead of a raw pointer, so the callback tests whether the panel
    // can still be reached before switching it on.
    eng::ObjectRef moreRef(more->gameObject());
    menu->openMoreGames = [moreRef] {
        if (eng::GameObject* g = moreRef.Get()) g->SetActive(true);
    };
    menu->share = [] {
        if (ShareManager::instance) ShareManager::instance->Share();
    };

    auto openSettings = [settings] { settings->Open(); };
    menu->openSettings = openSettings;
    settings->sendEmail = [menu] { menu->SendEmail(); };
    // The first level bonus claimed leads to the rate prompt; the level result follows it.
    if (RewardNotice* notice = ui.rewardNotice.Get())
        notice->showRate = [rate] {
            // The level result is passed to the rate prompt as a callback instead of being shown
            // here, which leaves the prompt in control of when it appears.
            rate->Open([] {
                if (UIManager::instance) UIManager::instance->SetLevelGameOVerResult();
            });
        };

    start->reward = reward;
    start->openSettings = openSettings;
    start->openLeaderboard = [] { MainMenuManager::OpenLeaderboard(); };
    start->openShop = openShop;
    // These two screens point at each other: the start menu holds the account screen's object, and
    // the account screen's guest choice calls back into the start menu.
    start->loginAndPlay = account->gameObject();
    account->howToPlayPanel = how;
    account->onPlayAsGuest = [start] { start->PlayAsGuest(); };

    // The account windows opened from the welcome, the settings and the pause panel.
    if (eng::GameObject* reg = overlay->Find("Register")) {
        eng::ObjectRef regRef(reg);
        account->openRegister = [regRef] { SL_Manager::Open(regRef); };
        settings->registerAnim = reg->GetComponent<UIAnimationFlyIn>();
    }
    if (eng::GameObject* pause = ui.pauseMenu.Get())
        if (auto* pm = pause->GetComponentInChildren<PauseManager>(true))
            if (eng::GameObject* login = overlay->Find("Login")) pm->loginAnim = login->GetComponent<UIAnimationFlyIn>();

    policy->startMenu = start->gameObject();
    policy->startMenuAnim = start->startMenuAnim;

    // Both conditions must hold: a start mode such as "level:3" leaves out the connection strip
    // and its check even when checkConnection is set.
    if (options.checkConnection && options.start.empty()) {
        CheckConnection* check = BuildConnectionStrip(ui, canvas);
        // The check is assigned after AddComponent returns, so this relies on Start running later.
        // With a null check the starter would just switch itself off.
        scene->CreateObject("ConnectionStarter", canvas)->AddComponent<ConnectionStarter>()->check = check;
    }
}

}  // namespace game
