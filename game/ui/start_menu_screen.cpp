// The start menu: play as a guest or log in, with the shop, leaderboard, rating and settings.
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/start_menu_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;

// Builds the start menu under the canvas, wires its buttons and particles into a
// StartMenuController and returns that controller. The visuals hang on the sliding part; the
// controller sits on the root, which is registered with the UIManager and left off. The shop,
// settings and leaderboard callbacks, the log-in panel and the reward manager are not set here, so
// the caller has to supply them. Until then those buttons log a line or do nothing, and playing as
// a guest just closes the menu.
StartMenuController* BuildStartMenuScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "StartMenu");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(root, &main);
    look::Backdrop(main, Color::Hex(0x0a0e24));
    look::Shape(main, "Light", eng::SpriteShape::Glow, {8, 8}, {0, 2.4f}, Color(0.3f, 0.35f, 1, 0.35f), 1);
    menu_art::Logo(main, {0, 3.0f}, 1.05f);
    menu_art::BrickWall(main, {0, 1.05f}, 0.8f);

    // Balls rising behind the buttons while the menu is up.
    eng::GameObject* particles = main->scene()->CreateObject("BallParticle", main);
    particles->transform()->SetLocalPosition({0, -5.2f, 0});
    auto* ps = particles->AddComponent<eng::ParticleSystem>();
    ps->sortingLayer = eng::SortingLayer::Interface;
    ps->sortingOrder = 1;
    ps->loop = true;
    // With no burst, about 6 x 3.2 = 19 balls are alive at a time once the stream has settled.
    ps->emissionRate = 6;
    ps->burstCount = 0;
    ps->duration = 2;
    ps->lifetime = 3.2f;
    ps->shape = eng::EmitShape::Circle;
    ps->radius = 2.6f;
    ps->startSpeedMin = 1.f;
    ps->startSpeedMax = 2.2f;
    ps->startSize = 0.14f;
    ps->endSize = 0.05f;
    ps->startColor = Color(0.65f, 0.9f, 1, 0.55f);
    // Same colour as the start with alpha 0, so the balls fade out without changing tint.
    ps->endColor = Color(0.65f, 0.9f, 1, 0);
    // Positive y pulls the balls upward, so they speed up as they rise.
    ps->gravity = {0, 0.4f};
    ps->particleShape = eng::SpriteShape::Circle;
    ps->playOnAwake = true;

    eng::Button* guest = look::Button(main, "PlayAsGuest", "PLAY AS GUEST", {3.8f, 0.95f}, {0, -1.35f},
                                      look::kGreen, 0.3f);
    eng::Button* login = look::Button(main, "LoginAndPlay", "LOG IN & PLAY", {3.8f, 0.85f}, {0, -2.45f},
                                      look::kBlue, 0.26f);
    // Shared by the icons and their captions, so the whole row moves together. An icon ends at
    // -3.75 - 0.425 = -4.175 and its caption, centred at -4.37 and 0.3 high, starts at -4.22, just
    // below it.
    const float y = -3.75f;
    eng::Button* board = look::IconButton(main, "Leaderboard", "\u265B", 0.85f, {-1.8f, y}, look::kPurple);
    eng::Button* shop = look::IconButton(main, "Shop", "\u25C9", 0.85f, {-0.6f, y}, look::kPink);
    eng::Button* rate = look::IconButton(main, "Rate", "\u2605", 0.85f, {0.6f, y}, look::kOrange);
    eng::Button* settings = look::IconButton(main, "Settings", "\u2699", 0.85f, {1.8f, y}, look::kCyan);
    // The order must match the icons above, left to right: the loop places name i at -1.8 + 1.2 *
    // i, giving -1.8, -0.6, 0.6 and 1.8, the same x values the icons use.
    const char* names[] = {"Ranks", "Shop", "Rate", "Settings"};
    for (int i = 0; i < 4; ++i)
        look::Text(main, std::string("Caption ") + names[i], names[i], {1.1f, 0.3f}, 0.13f,
                   {-1.8f + 1.2f * i, y - 0.62f}, look::kMuted);

    auto* c = root->AddComponent<StartMenuController>();
    c->startMenuAnim = fly;
    c->ballParticle = particles;
    c->loginAndPlayBtn = login;
    c->playAsGuest = guest;
    c->leaderBoardBtn = board;
    c->shopButton = shop;
    c->rateButton = rate;
    c->settingBtn = settings;
    look::RaiseOrders(root, screens::kStartMenuBand);
    ui.RegisterScreen(UIManager::kStartMenu, root);
    // The controller and the UIManager share this one object, so either can switch the balls, and
    // the last call wins.
    ui.ballParticle = particles;
    root->SetActive(false);
    return c;
}

}  // namespace game
