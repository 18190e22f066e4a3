// The daily reward panel: 100 coins once a day.
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/reward_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;

// Builds the panel with its coin and star burst, hands the parts to a RewardManager and returns
// that manager. The panel is left hidden.
RewardManager* BuildDailyRewardPanel(UIManager& ui, eng::GameObject* canvas) {
    eng::Scene* scene = canvas->scene();
    eng::GameObject* root = scene->CreateObject("DailyReward", canvas);
    // The manager sits on the root, above the panel, so hiding the panel does not switch the
    // manager off.
    auto* reward = root->AddComponent<RewardManager>();

    eng::GameObject* panel = look::ScreenRoot(root, "RewardPanel");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(panel, &main);
    // The body pops from nothing; the dim backing stays still behind it.
    look::Backdrop(panel, look::kDim);
    look::Card(main, "Card", {4.6f, 5.0f}, {0, 0.2f}, look::kCard);
    look::Card(main, "Ribbon", {3.6f, 0.8f}, {0, 2.55f}, look::kPink, 2)->raycastTarget = false;
    look::Text(main, "Title", "DAILY REWARD", {3.4f, 0.6f}, 0.28f, {0, 2.57f}, look::kText, true);
    look::Shape(main, "Rays", SpriteShape::Star, {2.6f, 2.6f}, {0, 0.75f}, Color(1, 0.85f, 0.3f, 0.25f), 2);
    look::Shape(main, "Glow", SpriteShape::Glow, {3.0f, 3.0f}, {0, 0.75f}, Color(1, 0.8f, 0.2f, 0.55f), 2);
    // A fixed text: no amount is passed to the manager here, so a changed reward needs this line
    // changed as well.
    look::Text(main, "Amount", "+100", {3, 0.6f}, 0.36f, {0, -0.75f}, look::kGold, true);
    look::Text(main, "Caption", "Come back tomorrow for more!", {4.2f, 0.4f}, 0.15f, {0, -1.3f}, look::kMuted);
    eng::Button* claim = look::Button(main, "Claim", "CLAIM", {2.8f, 0.8f}, {0, -2.05f}, look::kGreen, 0.3f);
    eng::Button* close = look::IconButton(main, "Close", "\u2715", 0.55f, {2.05f, 2.45f}, look::kGrey, 3);

    // The coin that pops up with the panel.
    eng::GameObject* money = scene->CreateObject("Money", main);
    // The coin's parts share one parent, so they can be moved or scaled as one. It sits at the
    // same point as the rays and the glow.
    money->transform()->SetLocalPosition({0, 0.75f, 0});
    look::Shape(money, "Coin", SpriteShape::Circle, {1.3f, 1.3f}, {}, look::kGold, 3);
    look::Shape(money, "Rim", SpriteShape::Circle, {0.95f, 0.95f}, {}, Color::Hex(0xe09a18), 4, 0.12f);
    look::Text(money, "Mark", "\u2605", {1, 1}, 0.42f, {}, Color::Hex(0xe09a18), true, 5);

    // A child of the root, not of the sliding body: the burst neither moves with the body nor
    // disappears when the panel is hidden.
    eng::GameObject* burst = scene->CreateObject("RewardParticle", root);
    burst->transform()->SetLocalPosition({0, 0.95f, 0});
    auto* ps = burst->AddComponent<eng::ParticleSystem>();
    ps->sortingLayer = eng::SortingLayer::Interface;
    ps->sortingOrder = 6;
    ps->burstCount = 40;
    ps->duration = 1.2f;
    ps->lifetime = 1.1f;
    ps->startSpeedMin = 2;
    ps->startSpeedMax = 5;
    ps->startSize = 0.22f;
    ps->endSize = 0.05f;
    ps->startColor = look::kGold;
    // Nearly the start colour with zero alpha, so the stars fade out while they shrink.
    ps->endColor = Color(1, 0.8f, 0.2f, 0);
    // A star thrown straight up at the top speed of 5 stops rising after 5 / 5 = 1 s, just inside
    // its 1.1 s lifetime, and is then about 2.5 units up.
    ps->gravity = {0, -5};
    ps->particleShape = SpriteShape::Star;
    // Runs on unscaled time, so the burst also plays while the game's time is stopped.
    ps->unscaled = true;

    reward->rewardPanel = panel;
    reward->rewardAnim = fly;
    reward->money = money;
    reward->rewardParticle = ps;
    reward->claimButton = claim;
    reward->closeButton = close;
    look::RaiseOrders(root, screens::kPanelBand + 20);
    ui.RegisterScreen(screens::kDailyReward, panel, ScreenKind::Panel);
    // Hidden last, once the panel is built, wired and registered.
    panel->SetActive(false);
    return reward;
}

}  // namespace game
