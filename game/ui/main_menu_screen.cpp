// The main menu: the three modes, the shop and the other screens, coins, name and today's score.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_toast.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

namespace {

// A big mode button with its caption raised and a smaller line under it.
eng::Button* ModeButton(eng::GameObject* parent, const std::string& name, const std::string& title,
                        const std::string& sub, Vec2 size, Vec2 at, Color color, eng::Label** subOut) {
    // The title is built by look::Button at order 2, which puts its caption at order 4. The second
    // line uses order 4 as well, so both draw over the button's face.
    eng::Button* b = look::Button(parent, name, title, size, at, color, 0.32f);
    // look::Button centres its caption, so it is lifted by 0.12 to make room for the line whose
    // centre sits 0.24 below the middle. Renaming "Text" in look::Button would silently leave the
    // title centred on top of that line.
    if (eng::GameObject* t = b->gameObject()->Find("Text")) t->transform()->SetLocalPosition({0, 0.12f, 0});
    eng::Label* s = look::Text(b->gameObject(), "Sub", sub, {size.x, 0.3f}, 0.13f, {0, -0.24f},
                               Color(1, 1, 1, 0.85f), false, 4);
    // Callers whose second line stays fixed pass nullptr. The classic button passes a field,
    // because its line changes when a game is in progress.
    if (subOut) *subOut = s;
    return b;
}

// The caption is a child of `parent`, not of the button, so hiding the button would leave its
// caption on screen. Buttons that come and go, such as log in and log out, get their captions as
// children instead. The offset of 0.58 clears the button's radius of 0.39.
eng::Button* Icon(eng::GameObject* parent, const std::string& name, const std::string& glyph,
                  const std::string& caption, Vec2 at, Color color) {
    eng::Button* b = look::IconButton(parent, name, glyph, 0.78f, at, color);
    look::Text(parent, name + " Caption", caption, {1.1f, 0.3f}, 0.12f, {at.x, at.y - 0.58f}, look::kMuted);
    return b;
}

}  // namespace

MainMenuManager* BuildMainMenuScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "MainMenu");
    look::Backdrop(root, look::kField);
    look::Shape(root, "Light", SpriteShape::Glow, {8, 7}, {0, 2.6f}, Color(0.3f, 0.35f, 1, 0.3f), 1);
    auto* m = root->AddComponent<MainMenuManager>();

    // Top bar: coins, the player, sound and settings.
    look::Card(root, "Top Bar", {5.4f, 0.76f}, {0, 4.2f}, Color(0, 0, 0, 0.3f), 1)->raycastTarget = false;
    m->starTxt2 = look::CoinChip(root, "Coins", {-1.75f, 4.2f});
    m->userNameTxt = look::Text(root, "UserName", MainMenuManager::kGuest, {2.0f, 0.35f}, 0.17f, {0.25f, 4.32f},
                                look::kText, true);
    // The player's name is the account button (activation for a logged-in, not activated account).
    m->userInformationBtn = look::Button(root, "UserInfo", "", {2.0f, 0.62f}, {0.25f, 4.2f}, Color(0, 0, 0, 0), 0.1f, 0);
    // This button is an invisible press area: clear colour, empty caption, no lip. It has order 0,
    // below the bar's card at 1, and that card gives up its raycastTarget so that it does not take
    // the press.
    if (eng::GameObject* lip = m->userInformationBtn->gameObject()->Find("Lip")) lip->SetActive(false);
    m->activeWarnig = look::Shape(root, "ActiveWarning", SpriteShape::Circle, {0.2f, 0.2f}, {1.2f, 4.38f},
                                  look::kRed, 5)->gameObject();
    look::Text(root, "Today Caption", "TODAY", {0.8f, 0.25f}, 0.1f, {-0.05f, 4.05f}, look::kMuted);
    m->highScocre = look::Text(root, "TodayScore", "0", {0.8f, 0.25f}, 0.12f, {0.6f, 4.05f}, look::kGold, true);
    m->settingBtn = look::IconButton(root, "Settings", "\u2699", 0.56f, {1.78f, 4.2f}, look::kGrey);
    m->soundSettingBtn = look::IconButton(root, "Sound", "\u266A", 0.56f, {2.42f, 4.2f}, look::kCyan);
    // The mark is a child of the sound button, so it is placed from the button's centre. Order 5
    // lifts it over the glyph at 4, and a Shape takes no press, so the button can still be pressed
    // through it.
    eng::GameObject* off = look::Shape(m->soundSettingBtn->gameObject(), "Off", SpriteShape::Rect,
                                       {0.06f, 0.5f}, {}, look::kRed, 5)->gameObject();
    off->transform()->SetLocalEulerZ(45);
    m->soundOffMark = off;

    menu_art::Logo(root, {0, 2.85f}, 0.85f);

    // The modes.
    m->classModeBtn = ModeButton(root, "Classic", "CLASSIC", "Endless rows", {3.8f, 1.0f}, {0, 1.5f},
                                 look::kGreen, &m->classicSubTxt);
    // This fits the slot between two mode buttons: Classic ends at 1.0 and Levels begins at 0.4,
    // while this one spans 0.51 to 0.93. Moving either neighbour means checking this gap.
    m->newGameBtn = look::Button(root, "NewGame", "New game", {1.7f, 0.42f}, {0, 0.72f}, look::kGrey, 0.15f);
    m->levelModeBtn = ModeButton(root, "Levels", "LEVELS", "Stars and bosses", {3.8f, 1.0f}, {0, -0.1f},
                                 look::kBlue, nullptr);
    m->_100ballModeBtn = ModeButton(root, "Balls100", "100 BALLS", "One turn, a hundred balls",
                                    {3.8f, 1.0f}, {0, -1.25f}, look::kPurple, nullptr);

    // Everything else, in two rows of round buttons.
    float y1 = -2.5f, y2 = -3.62f;
    // The rows are 1.12 apart so that captions fit between them: the first row's captions end at
    // -2.5 - 0.58 - 0.15 = -3.23, just where the second row's buttons begin (-3.62 + 0.39).
    m->shopBtn = Icon(root, "Shop", "\u25C9", "Shop", {-2.0f, y1}, look::kPink);
    m->howToPlayBtn = Icon(root, "HowToPlay", "?", "How to", {-1.0f, y1}, look::kOrange);
    m->dailyRewardBtn = Icon(root, "Daily", "\u2726", "Daily", {0.0f, y1}, look::kGold);
    m->rateButton = Icon(root, "Rate", "\u2605", "Rate", {1.0f, y1}, look::kGreen);
    m->shareBtn = Icon(root, "Share", "\u2197", "Share", {2.0f, y1}, look::kCyan);
    m->leaderBoardButtn = Icon(root, "Leaderboard", "\u265B", "Ranks", {-2.0f, y2}, look::kPurple);
    m->watchAdsBtn = Icon(root, "FreeCoins", "+", "Free coins", {-1.0f, y2}, look::kGold);
    m->moreGamesBtn = Icon(root, "MoreGames", "\u229E", "More", {0.0f, y2}, look::kBlue);
    m->mailButton = Icon(root, "Mail", "\u2709", "Support", {1.0f, y2}, look::kGrey);
    m->loginBtn = look::IconButton(root, "Login", "\u263A", 0.78f, {2.0f, y2}, look::kBlue);
    look::Text(m->loginBtn->gameObject(), "Caption", "Log in", {1.1f, 0.3f}, 0.12f, {0, -0.58f}, look::kMuted);
    // Log out takes the log-in button's place while a player is logged in.
    m->logOut = look::IconButton(root, "LogOut", "\u2192", 0.78f, {2.0f, y2}, look::kRed);
    look::Text(m->logOut->gameObject(), "Caption", "Log out", {1.1f, 0.3f}, 0.12f, {0, -0.58f}, look::kMuted);
    m->registerBtn = look::Button(root, "Register", "Register and win 200 coins!", {4.4f, 0.42f},
                                  {0, -4.62f}, look::kOrange, 0.14f);

    m->toast = MenuToast::Build(root, -1.9f);
    // This must run once, after the last control is built. A control added later would keep its
    // small order and fall behind the backdrop, now at 100, and a second call would push the menu
    // into the level grid's band at 200.
    look::RaiseOrders(root, screens::kMainMenuBand);
    ui.RegisterScreen(UIManager::kMainMenu, root);
    return m;
}

}  // namespace game
