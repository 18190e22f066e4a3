// The account overlay's welcome: register, play as a guest, how to play.
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"
#include "game/ui/welcome_screen_manager.h"

namespace game {

// Lays out the card and hands its three buttons to a WelcomeScreenManager; no click handler is
// attached here, so what a button does is decided there.
WelcomeScreenManager* BuildAccountWelcomeScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "AccountWelcome");
    eng::GameObject* main = nullptr;
    look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kDim);
    look::Card(main, "Card", {4.8f, 5.2f}, {0, 0}, look::kCard);
    look::Text(main, "Title", "Welcome!", {4.4f, 0.6f}, 0.36f, {0, 1.95f}, look::kText, true);
    eng::Label* body = look::Text(main, "Body",
                                  "Make an account to keep your coins, stars and levels on every phone, "
                                  "and to enter the daily leaderboard.",
                                  {4.2f, 1.2f}, 0.15f, {0, 1.0f}, look::kMuted);
    body->wrap = true;
    eng::Button* reg = look::Button(main, "Register", "REGISTER", {3.4f, 0.8f}, {0, -0.15f}, look::kBlue);
    eng::Button* guest = look::Button(main, "PlayAsGuest", "PLAY AS GUEST", {3.4f, 0.8f}, {0, -1.15f},
                                      look::kGreen);
    // Lower than the other two so that it fits the card: it ends at -2.0 - 0.3 = -2.3, and the
    // card at -2.6.
    eng::Button* how = look::Button(main, "HowToPlay", "HOW TO PLAY", {3.4f, 0.6f}, {0, -2.0f},
                                    look::kPurple, 0.2f);
    auto* m = root->AddComponent<WelcomeScreenManager>();
    m->registerButton = reg;
    m->playAsGuestBtn = guest;
    m->howToPlayBtn = how;
    // Done after all parts are built, since it works on what is already under root.
    look::RaiseOrders(root, screens::kAccountBand);
    ui.RegisterScreen(screens::kAccountWelcome, root, ScreenKind::Panel);
    // Starts hidden, and is switched off after its registration so that the UIManager already
    // knows it under kAccountWelcome.
    root->SetActive(false);
    return m;
}

}  // namespace game
