// The tips panel before the first level and every tenth one, and the start banner after it.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/start_effect.h"
#include "game/ui/tips_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;

// Builds two separate objects under the canvas, the tips panel and the start banner, links them
// through TipsManager, registers only the panel as a screen and returns its manager. What slides
// hangs under body, while the backdrop belongs to root, so the dimming stays in place as the card
// moves.
TipsManager* BuildTipsPanel(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "TipsPanel");
    eng::GameObject* body = root->scene()->CreateObject("Body", root);
    look::Backdrop(root, Color(0.02f, 0.03f, 0.08f, 0.55f));
    look::Card(body, "Card", {4.9f, 4.6f}, {0, 0.3f}, look::kCard);
    look::Text(body, "Title", "TIPS", {4.4f, 0.6f}, 0.36f, {0, 2.05f}, look::kGold, true);
    struct Tip {
        const char* glyph;
        eng::Color color;
        const char* text;
    } tips[] = {{"\u2605", look::kGold, "Earn a star at 30% and 60% of the bricks"},
                {"\u2714", look::kGreen, "Clear every brick for the third star"},
                {"\u25CE", look::kCyan, "Bank shots off the walls to reach the back"},
                {"\u00BB", look::kOrange, "Tap the speed button when the balls are slow"}};
    for (int i = 0; i < 4; ++i) {
        // Rows step down by 0.8: 1.15, 0.35, -0.45 and -1.25, the last one just above the hint at
        // -1.65. A fifth tip needs the loop bound raised too, and its row at -2.05 would fall past
        // the hint.
        float y = 1.15f - i * 0.8f;
        look::Shape(body, "Tip Dot", SpriteShape::Circle, {0.52f, 0.52f}, {-1.9f, y}, tips[i].color, 2);
        look::Text(body, "Tip Icon", tips[i].glyph, {0.52f, 0.52f}, 0.2f, {-1.9f, y}, look::kField, true, 3);
        // The text box is 3.5 wide and centred on x = 0.2, so it begins at -1.55, just right of
        // the dot that ends at -1.64. Left alignment and wrapping keep long tips in that column.
        eng::Label* t = look::Text(body, "Tip", tips[i].text, {3.5f, 0.7f}, 0.15f, {0.2f, y}, look::kText);
        t->align = eng::TextAlign::Left;
        t->wrap = true;
    }
    look::Text(body, "Hint", "The level starts in a moment...", {4.4f, 0.4f}, 0.14f, {0, -1.65f}, look::kMuted);

    // The start banner: two halves that shrink onto the middle and part.
    eng::GameObject* banner = canvas->scene()->CreateObject("StartEffect", canvas);
    eng::GameObject* s1 = canvas->scene()->CreateObject("Start1", banner);
    eng::GameObject* s2 = canvas->scene()->CreateObject("Start2", banner);
    s1->transform()->SetLocalPosition({0, 0.45f, 0});
    s2->transform()->SetLocalPosition({0, -0.35f, 0});
    look::Text(s1, "Text", "LEVEL", {4, 0.8f}, 0.5f, {}, look::kCyan, true, 5)->outlineWidth = 0.04f;
    look::Text(s2, "Text", "START!", {4, 0.8f}, 0.5f, {}, look::kOrange, true, 5)->outlineWidth = 0.04f;
    auto* effect = banner->AddComponent<StartEffect>();
    effect->start1 = s1;
    effect->start2 = s2;
    look::RaiseOrders(banner, screens::kTipsBand);

    auto* tipsManager = root->AddComponent<TipsManager>();
    // Awake falls back on the root's own transform when panel is empty, which would drag the
    // backdrop along, so body is set here explicitly.
    tipsManager->panel = body->transform();
    tipsManager->startEffect = effect;
    look::RaiseOrders(root, screens::kTipsBand);
    ui.RegisterScreen(screens::kTips, root, ScreenKind::Panel);
    return tipsManager;
}

}  // namespace game
