/*
 * Builds the interface's shared parts out of a few primitives. Picture and Text wrap the factory
 * calls and set the sorting order; the button, coin, box and card builders stack Pictures on top
 * of each other. Depth comes from sorting orders alone: each builder takes or assumes a base order
 * and puts its layers at small offsets above it, so callers must leave room for those offsets.
 * RaiseSorting later shifts a finished tree as a whole, which keeps the offsets intact.
 */
#include "game/ui/ui_style.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "engine/render/animator.h"
#include "game/ui/button_base.h"
#include "game/ui/light_sweep.h"

namespace game::ui_style {

eng::Image* Picture(eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                    eng::Vec2 at, eng::Color color, eng::SpriteShape shape, int order,
                    bool raycast) {
    eng::Image* img = eng::UIFactory::MakePanel(parent, name, size, color, at);
    img->sprite = eng::Sprite::Make(shape);
    img->raycastTarget = raycast;
    img->sortingOrder = order;
    return img;
}

eng::Label* Text(eng::GameObject* parent, const std::string& name, const std::string& text,
                 eng::Vec2 size, float font, eng::Vec2 at, eng::TextAlign align, int order) {
    eng::Label* l = eng::UIFactory::MakeLabel(parent, name, text, size, font, at, align);
    l->sortingOrder = order;
    return l;
}

// Uses three consecutive orders: the button's own image at order, the shine band at order + 1 and
// the caption at order + 2, so the band never tints the text.
eng::Button* GameButton(eng::GameObject* parent, const std::string& name,
                        const std::string& text, eng::Vec2 size, eng::Vec2 at, eng::Color color,
                        int order) {
    eng::Button* b = eng::UIFactory::MakeButton(parent, name, text, size, at, color);
    eng::GameObject* go = b->gameObject();
    if (auto* img = go->GetComponent<eng::Image>()) img->sortingOrder = order;
    if (eng::GameObject* t = go->Find("Text"))
        if (auto* l = t->GetComponent<eng::Label>()) {
            // The caption scales with the button's height but stops at 0.22: a height of 0.5 gives
            // 0.16, while 0.8 would give 0.256 and is capped.
            l->fontSize = std::min(0.22f, size.y * 0.32f);
            l->sortingOrder = order + 2;
            l->outlineWidth = 0.012f;
            l->outlineColor = eng::Color(0, 0, 0, 0.35f);
        }
    // A lighter band over the top half gives the button some depth.
    Picture(go, "Shine", {size.x * 0.92f, size.y * 0.42f}, {0, size.y * 0.22f},
            eng::Color(1, 1, 1, 0.13f), eng::SpriteShape::RoundedSquare, order + 1);
    go->AddComponent<ButtonBase>();
    return b;
}

// Needs the button's final size and sorting order, since both are read once here to shape the bar
// and place it one order above the button's image. The bar starts at zero alpha, so nothing shows
// until the animator runs the sweep state.
void AddLightSweep(eng::Button* button) {
    eng::GameObject* go = button->gameObject();
    auto* rect = go->GetComponent<eng::UIRect>();
    const eng::Vec2 size = rect ? rect->size : eng::Vec2{2, 0.8f};
    const int order = go->GetComponent<eng::Image>() ? go->GetComponent<eng::Image>()->sortingOrder : 0;
    eng::Image* shine = Picture(go, "Sweep", {size.y * 0.35f, size.y * 0.9f}, {}, eng::Color(1, 1, 1, 0),
                                eng::SpriteShape::Rect, order + 1);
    // The animator callbacks hold this reference rather than the raw pointer and test it on every
    // call, so they do nothing once the image is gone.
    eng::Ref<eng::Image> ref(shine);
    // Travel limit of the bar's centre, chosen so the bar stays inside the button. For a 2 by 0.8
    // button it is 1 - 0.24 = 0.76; the bar is 0.28 wide, so its edge stops at 0.9, short of the
    // button's edge at 1.
    const float half = size.x * 0.5f - size.y * 0.3f;
    auto* anim = go->AddComponent<eng::Animator>();
    anim->AddState("Idle", {0.1f, [ref](float) {
                                if (eng::Image* i = ref.Get()) i->color.a = 0;
                            }});
    anim->AddState("LightSweep", {0.6f, [ref, half](float t) {
                                      eng::Image* i = ref.Get();
                                      if (!i) return;
                                      i->transform()->SetLocalPosition({-half + 2 * half * t, 0, 0});
                                      // Half a sine wave: invisible at both ends, brightest (0.28)
                                      // halfway, so the bar doesn't pop in or out.
                                      i->color.a = 0.28f * std::sin(t * 3.14159f);
                                  }});
    anim->AddTransition("", "LightSweep", "LightSweep");
    anim->AddExitTransition("LightSweep", "Idle");
    anim->SetDefaultState("Idle");
    go->AddComponent<LightSweep>()->animator = anim;
}

void CoinIcon(eng::GameObject* parent, const std::string& name, float size, eng::Vec2 at,
              int order) {
    Picture(parent, name, {size, size}, at, kCoin, eng::SpriteShape::Circle, order);
    eng::Image* rim = Picture(parent, name + " Rim", {size * 0.66f, size * 0.66f}, at,
                              eng::Color::Hex(0xe0a020), eng::SpriteShape::Circle, order + 1);
    // Set after the call because Picture makes the sprite from its shape alone.
    rim->sprite.stroke = 0.2f;
}

void RoundedBox(eng::GameObject* parent, const std::string& name, eng::Vec2 size, float radius,
                eng::Color color, int order) {
    eng::GameObject* box = parent->scene()->CreateObject(name, parent);
    // The radius can't exceed half the shorter side, or a bar's size would turn negative. At
    // exactly half, one bar shrinks to nothing and the box becomes a pill, or a disc if square.
    float r = std::min(radius, std::min(size.x, size.y) * 0.5f);
    Picture(box, "Wide", {size.x, size.y - 2 * r}, {}, color, eng::SpriteShape::Rect, order, true);
    Picture(box, "Tall", {size.x - 2 * r, size.y}, {}, color, eng::SpriteShape::Rect, order, true);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the next bit the top or bottom. A 2 by 1 box with
        // radius 0.3 gets its disc centres at x = ±0.7 and y = ±0.2.
        float x = (i % 2 ? 1 : -1) * (size.x * 0.5f - r), y = (i / 2 ? 1 : -1) * (size.y * 0.5f - r);
        Picture(box, "Corner" + std::to_string(i), {2 * r, 2 * r}, {x, y}, color, eng::SpriteShape::Circle,
                order, true);
    }
}

// The dim backing hangs on the panel, not on the card, so it stays put while the card slides.
// Backing, rim and face take orders 0, 1 and 2.
eng::GameObject* PanelCard(eng::GameObject* panel, eng::Vec2 size, eng::Vec2 at) {
    // The backing covers more than any screen shows, so nothing below takes a press.
    Picture(panel, "Dim", {40, 40}, {}, kDim, eng::SpriteShape::Rect, 0, /*raycast=*/true);
    eng::GameObject* card = panel->scene()->CreateObject("Card", panel);
    card->AddComponent<eng::UIRect>(size);
    card->transform()->SetLocalPosition({at.x, at.y, 0});
    // The rim sticks out 0.04 on each side, and its radius is larger by the same 0.04, so the
    // border keeps an even width around the corners.
    RoundedBox(card, "Rim", {size.x + 0.08f, size.y + 0.08f}, 0.34f, kCardRim, 1);
    RoundedBox(card, "Face", size, 0.3f, kCard, 2);
    return card;
}

// The shift is relative, so calling it twice adds up, and renderers created afterwards are not
// moved; call it once the tree is complete.
void RaiseSorting(eng::GameObject* root, int add) {
    std::vector<eng::Renderer*> all;
    root->GetComponentsInChildren<eng::Renderer>(all, true);
    for (eng::Renderer* r : all) r->sortingOrder += add;
}

}  // namespace game::ui_style
