/*
 * Builds the bonus notice as a small object tree under the game-over panel and wires it to its
 * component. The root holds the fly-in animation and the RewardNotice; the card under it holds
 * everything drawn and is the part handed to the animation. The labels and buttons are made first,
 * because RewardNotice only receives references to them. The finished notice is published through
 * the UIManager, and nothing here switches the root off, so hiding it until a bonus is due is left
 * to the caller.
 */
#include "game/ui/reward_notice_panel.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/reward_notice.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::SpriteShape;
using eng::Vec2;
using namespace ui_style;

GameObject* BuildRewardNotice(UIManager& ui, GameObject* gameOverPanel) {
    GameObject* root = gameOverPanel->scene()->CreateObject("RewardNotice", gameOverPanel);
    root->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    GameObject* card = PanelCard(root, {4.4f, 4.6f}, {0, 0.2f});
    eng::Label* title = Text(card, "Title", "BONUS!", {4.f, 0.7f}, 0.42f, {0, 1.75f}, eng::TextAlign::Center, 6);
    title->bold = true;
    title->color = kCoin;
    Text(card, "Hint", "Your reward bar is full", {4.f, 0.3f}, 0.14f, {0, 1.25f}, eng::TextAlign::Center, 6)
        ->color = kCaption;
    Picture(card, "Glow", {2.2f, 2.2f}, {-0.55f, 0.35f}, Color(1, 0.85f, 0.2f, 0.3f), SpriteShape::Glow, 5);
    CoinIcon(card, "Coin", 0.8f, {-0.75f, 0.35f}, 6);
    // The text is a starting value; the label goes to RewardNotice as rewardAmount, so the amount
    // can differ per bonus.
    eng::Label* amount = Text(card, "Amount", "+10", {1.8f, 0.8f}, 0.5f, {0.55f, 0.35f}, eng::TextAlign::Center, 8);
    amount->bold = true;
    amount->color = kCoin;
    amount->outlineWidth = 0.03f;
    eng::Button* claim = GameButton(card, "ClaimButton", "CLAIM", {3.2f, 0.85f}, {0, -0.75f}, kGreen, 4);
    AddLightSweep(claim);
    eng::Button* no = GameButton(card, "NoThanksButton", "No thanks", {2.2f, 0.55f}, {0, -1.7f},
                                 Color::Hex(0x39406e), 4);
    // Sits in the card's top right corner: 1.85 + 0.25 = 2.1 of a half width of 2.2, and 1.95 +
    // 0.25 = 2.2 of a half height of 2.3, so 0.1 stays free on both sides.
    eng::Button* back = GameButton(card, "BackButton", "X", {0.5f, 0.5f}, {1.85f, 1.95f}, Color::Hex(0x39406e), 4);

    auto* anim = root->AddComponent<UIAnimationFlyIn>();
    anim->mainChild = card->transform();
    auto* notice = root->AddComponent<RewardNotice>();
    notice->rewardAmount = amount;
    notice->claimButon = claim;
    notice->noThanksButton = no;
    notice->backButton = back;
    // Comes after all parts are in the tree, so that they are there to be raised with the root.
    RaiseSorting(root, 50);
    ui.rewardNotice = notice;
    return root;
}

}  // namespace game
