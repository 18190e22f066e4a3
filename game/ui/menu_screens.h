// The menus and panels around play, each built by its own builder (game/ui/*_screen.cpp,
// game/shop/shop_screen.cpp, game/levels/level_grid_screen.cpp) and registered with the
// switchboard under the names below. game/scene/menus_builder.cpp builds them back to front
// and links them.
#pragma once
#include "engine/scene/math.h"

namespace eng {
class GameObject;
}

namespace game {

class UIManager;
class ShopManager;
class RewardManager;
class HowToPlay;
class RateManager;
class MoreGameCtrl;
class SettingManager;
class Policy;
class TipsManager;
class CheckConnection;
class MainMenuManager;
class StartMenuController;
class WelcomeScreenManager;
class UIAnimationFlyIn;

namespace screens {
inline constexpr const char* kLevelGrid = "LevelGrid";
inline constexpr const char* kHowToPlay = "HowToPlay";
inline constexpr const char* kDailyReward = "DailyReward";
inline constexpr const char* kRate = "RatePanel";
inline constexpr const char* kMoreGames = "MoreGames";
inline constexpr const char* kPolicy = "Policy";
inline constexpr const char* kTips = "TipsPanel";
inline constexpr const char* kConnection = "Connection";
inline constexpr const char* kAccountWelcome = "AccountWelcome";
inline constexpr const char* kSettings = "SettingsPanel";

// Drawing bands: each screen's renderers are raised into its own band, back to front.
inline constexpr int kMainMenuBand = 100;
inline constexpr int kLevelGridBand = 200;
inline constexpr int kShopBand = 610;  // above the start menu, which opens it too
inline constexpr int kTipsBand = 350;
inline constexpr int kPanelBand = 400;  // reward, rate, more games
inline constexpr int kStartMenuBand = 600;
inline constexpr int kSettingsBand = 630;
inline constexpr int kAccountBand = 650;
inline constexpr int kHowToPlayBand = 660;  // opened from the account welcome too
inline constexpr int kPolicyBand = 700;
inline constexpr int kWelcomeBand = 900;
inline constexpr int kConnectionBand = 950;
inline constexpr int kOnlineBand = 800;   // the account windows and the leaderboard
inline constexpr int kNoticeBand = 980;   // the notice window, above everything
}  // namespace screens

MainMenuManager* BuildMainMenuScreen(UIManager& ui, eng::GameObject* canvas);
eng::GameObject* BuildLevelGridScreen(UIManager& ui, eng::GameObject* canvas);
ShopManager* BuildShopScreen(UIManager& ui, eng::GameObject* canvas);
TipsManager* BuildTipsPanel(UIManager& ui, eng::GameObject* canvas);
HowToPlay* BuildHowToPlayPanel(UIManager& ui, eng::GameObject* canvas);
RewardManager* BuildDailyRewardPanel(UIManager& ui, eng::GameObject* canvas);
RateManager* BuildRatePanel(UIManager& ui, eng::GameObject* canvas);
MoreGameCtrl* BuildMoreGamesPanel(UIManager& ui, eng::GameObject* canvas);
SettingManager* BuildSettingsPanel(UIManager& ui, eng::GameObject* canvas);
StartMenuController* BuildStartMenuScreen(UIManager& ui, eng::GameObject* canvas);
WelcomeScreenManager* BuildAccountWelcomeScreen(UIManager& ui, eng::GameObject* canvas);
Policy* BuildPolicyScreen(UIManager& ui, eng::GameObject* canvas);
eng::GameObject* BuildWelcomePicture(UIManager& ui, eng::GameObject* canvas);
CheckConnection* BuildConnectionStrip(UIManager& ui, eng::GameObject* canvas);
// The account overlay ("SimpleLogin"): its windows are handed to SL_Manager::instance.
eng::GameObject* BuildAccountOverlay(UIManager& ui, eng::GameObject* canvas);
// Its leaderboard window; rows built later are raised into `band`.
eng::GameObject* BuildLeaderboardWindow(eng::GameObject* overlay, int band);

// Pieces the builders share.
namespace menu_art {
// The game's name drawn as a logo, centred at `at`, about 4 units wide.
void Logo(eng::GameObject* parent, eng::Vec2 at, float scale = 1.f);
// A short wall of numbered bricks with a ball and its aiming dots (the game at a glance).
void BrickWall(eng::GameObject* parent, eng::Vec2 at, float scale = 1.f);
}  // namespace menu_art

}  // namespace game
