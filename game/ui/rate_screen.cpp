// The rate prompt: five stars and a confirm button.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/services/rate.h"
#include "game/services/rate_manager.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

// Builds the prompt hidden and returns its RateManager. The components that run the panel sit on
// the root, while everything visible goes on `main`, the child that SlidingPanel hands back.
RateManager* BuildRatePanel(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "RatePanel");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kDim);
    look::Card(main, "Card", {4.8f, 4.6f}, {0, 0.0f}, look::kCard);
    look::Text(main, "Title", "Enjoying Rowbreaker?", {4.4f, 0.6f}, 0.26f, {0, 1.75f}, look::kText, true);
    look::Text(main, "Body", "Tap a star to rate us!", {4.4f, 0.4f}, 0.16f, {0, 1.2f}, look::kMuted);
    // Made before the stars, because each star image starts with this component's grayBtn colour
    // and each Rate is added to its list.
    auto* rate = root->AddComponent<RateManager>();
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* star = root->scene()->CreateObject("Star " + std::to_string(i), main);
        // Five stars at a step of 0.85 stand at -1.7, -0.85, 0, 0.85 and 1.7, centred on the card.
        // At 0.75 wide they leave gaps of 0.1.
        star->transform()->SetLocalPosition({-1.7f + 0.85f * i, 0.35f, 0});
        star->AddComponent<eng::UIRect>(eng::Vec2{0.75f, 0.75f});
        auto* img = star->AddComponent<eng::Image>(rate->grayBtn, eng::SpriteShape::Star);
        img->sortingOrder = 3;
        auto* r = star->AddComponent<Rate>();
        r->rateImg = img;
        // Stars are added from left to right, so index 0 is the leftmost and index 4 the
        // rightmost.
        rate->rateBtn.push_back(r);
    }
    rate->rateButton = look::Button(main, "RateButton", "RATE", {2.6f, 0.75f}, {0, -0.75f}, look::kGreen);
    rate->backBtn = look::Button(main, "Back", "Not now", {2.0f, 0.5f}, {0, -1.55f}, look::kGrey, 0.18f);
    eng::Label* hint = look::Text(main, "RegisterAndWin", "Register and win 200 coins!", {4.4f, 0.35f}, 0.15f,
                                  {0, -2.05f}, look::kGold);
    // The hint is passed as an object, not as a label, so the manager can switch it on or off as a
    // whole.
    rate->registerAndWin = hint->gameObject();
    rate->anim = fly;
    look::RaiseOrders(root, screens::kPanelBand + 40);
    ui.RegisterScreen(screens::kRate, root, ScreenKind::Panel);
    root->SetActive(false);
    return rate;
}

}  // namespace game
