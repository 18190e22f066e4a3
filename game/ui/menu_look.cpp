/*
 * Builds the menus' controls out of scene objects, images and labels, and hangs each one under the
 * parent it is given. The larger builders are composed from the small ones: buttons and the coin
 * chip start from a bare node and add shapes and text to it. Layering inside a control comes from
 * sorting orders counted from a small base, not from the order of creation. Once a screen's tree
 * is complete, one last pass shifts all those orders together, which keeps the layers inside it
 * intact. No state is kept between calls.
 */
#include "game/ui/menu_look.h"

#include <algorithm>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/button_base.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game::look {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

namespace {

// Button and IconButton add their Image and Button to this same object, so the lip and caption
// made under it are placed from the button's centre.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 size, Vec2 at) {
    GameObject* go = parent->scene()->CreateObject(name, parent);
    go->AddComponent<eng::UIRect>(size);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

// Alpha is left as it is, so a clear button gets a clear lip and outline. With k = 0.62 a full
// channel of 1 becomes 0.62.
Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

GameObject* ScreenRoot(GameObject* parent, const std::string& name) {
    GameObject* go = parent->scene()->CreateObject(name, parent);
    auto* rect = go->AddComponent<eng::UIRect>(Vec2{kScreenW, kScreenH});
    rect->SetAnchor({0.5f, 0.5f}, {0, 0});
    return go;
}

eng::Image* Backdrop(GameObject* parent, Color color) {
    // The picture is 9.625 by 12, larger than the screen by 2 units on each side and 1 at top and
    // bottom, so a view wider than 9:16 does not show its edges at once.
    eng::Image* img = eng::UIFactory::MakePanel(parent, "Backdrop", {kScreenW + 4, kScreenH + 2}, color);
    img->sprite = eng::Sprite::Make(eng::SpriteShape::Rect);
    img->sortingOrder = 0;
    return img;
}

eng::Image* Card(GameObject* parent, const std::string& name, Vec2 size, Vec2 at, Color color,
                 int order) {
    const float r = 0.28f;
    // A translucent card must be one piece, since overlapping parts would blend twice and show as
    // darker patches. A side under 1.12 also takes this path, as it leaves little room between the
    // corners.
    if (color.a < 1 || std::min(size.x, size.y) < 4 * r) {
        eng::Image* img = eng::UIFactory::MakePanel(parent, name, size, color, at);
        img->sprite = eng::Sprite::Make(eng::SpriteShape::RoundedSquare);
        img->sortingOrder = order;
        return img;
    }
    // A large opaque card keeps small corners: a cross of two rectangles and four round corners.
    eng::Image* img = eng::UIFactory::MakePanel(parent, name, {size.x, size.y - 2 * r}, color, at);
    // This wide bar is the image the caller gets back. Recolouring it later does not touch the
    // middle piece or the corners, which are separate images.
    img->sprite = eng::Sprite::Make(eng::SpriteShape::Rect);
    img->sortingOrder = order;
    GameObject* go = img->gameObject();
    Shape(go, "Middle", eng::SpriteShape::Rect, {size.x - 2 * r, size.y}, {}, color, order);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of `i` picks left or right and bit 1 bottom or top. For a 4 by 3 card the circles
        // are centred at x = ±1.72 and y = ±1.22, so their outer edges touch the card's sides.
        Vec2 c{(i % 2 ? 1 : -1) * (size.x * 0.5f - r), (i / 2 ? 1 : -1) * (size.y * 0.5f - r)};
        Shape(go, "Corner", eng::SpriteShape::Circle, {2 * r, 2 * r}, c, color, order);
    }
    return img;
}

eng::Image* Shape(GameObject* parent, const std::string& name, eng::SpriteShape shape, Vec2 size,
                  Vec2 at, Color color, int order, float stroke) {
    eng::Image* img = eng::UIFactory::MakePanel(parent, name, size, color, at);
    // The sprite itself is white, so the panel's colour alone decides the tint.
    img->sprite = eng::Sprite::Make(shape, Color::White(), {}, stroke);
    // Without this, a lip, coin or mark lying over a button could take the press meant for it.
    img->raycastTarget = false;
    img->sortingOrder = order;
    return img;
}

eng::Label* Text(GameObject* parent, const std::string& name, const std::string& text, Vec2 size,
                 float fontSize, Vec2 at, Color color, bool bold, int order) {
    eng::Label* l = eng::UIFactory::MakeLabel(parent, name, text, size, fontSize, at);
    l->color = color;
    l->bold = bold;
    l->sortingOrder = order;
    return l;
}

eng::Button* Button(GameObject* parent, const std::string& name, const std::string& text, Vec2 size,
                    Vec2 at, Color color, float fontSize, int order) {
    // The lip: a darker copy of the button a little lower, so it reads as a raised key.
    GameObject* go = Node(parent, name, size, at);
    // The lip is a child of the button yet must draw behind it, hence order - 1. With the default
    // order the lip is at 1, the face at 2 and the caption at 4, leaving 3 free for something
    // between face and caption.
    Shape(go, "Lip", eng::SpriteShape::RoundedSquare, size, {0, -0.06f}, Darker(color, 0.62f),
          order - 1);
    auto* img = go->AddComponent<eng::Image>(color, eng::SpriteShape::RoundedSquare);
    img->sortingOrder = order;
    auto* b = go->AddComponent<eng::Button>();
    b->pressedColor = Color(0.82f, 0.82f, 0.82f, 1);
    b->disabledColor = Color(0.7f, 0.7f, 0.7f, 1);  // opaque: the lip must not show through
    eng::Label* l = Text(go, "Text", text, size, fontSize, {}, kText, true, order + 2);
    l->outlineWidth = 0.012f;
    l->outlineColor = Darker(color, 0.45f);
    go->AddComponent<ButtonBase>();
    return b;
}

eng::Button* IconButton(GameObject* parent, const std::string& name, const std::string& glyph,
                        float diameter, Vec2 at, Color color, int order) {
    GameObject* go = Node(parent, name, {diameter, diameter}, at);
    Shape(go, "Lip", eng::SpriteShape::Circle, {diameter, diameter}, {0, -0.05f},
          Darker(color, 0.62f), order - 1);
    auto* img = go->AddComponent<eng::Image>(color, eng::SpriteShape::Circle);
    img->sortingOrder = order;
    auto* b = go->AddComponent<eng::Button>();
    b->disabledColor = Color(0.7f, 0.7f, 0.7f, 1);
    // The glyph's size follows the diameter: a 0.78 button gets about 0.28 and a 0.56 one about
    // 0.2.
    Text(go, "Text", glyph, {diameter, diameter}, diameter * 0.36f, {}, kText, true, order + 2);
    go->AddComponent<ButtonBase>();
    return b;
}

// The chip takes four orders, from `order` to `order + 3`, so with the default of 3 its total
// draws at 6. Anything meant to cover it needs a higher one.
eng::Label* CoinChip(GameObject* parent, const std::string& name, Vec2 at, int order) {
    GameObject* go = Node(parent, name, {1.7f, 0.5f}, at);
    Card(go, "Back", {1.7f, 0.5f}, {}, Color(0, 0, 0, 0.35f), order)->raycastTarget = false;
    Shape(go, "Coin", eng::SpriteShape::Circle, {0.36f, 0.36f}, {-0.6f, 0}, kGold, order + 1);
    Shape(go, "Coin Rim", eng::SpriteShape::Circle, {0.24f, 0.24f}, {-0.6f, 0},
          Color::Hex(0xe09a18), order + 2, 0.22f);
    eng::Label* total = Text(go, "Total", "0", {1.1f, 0.45f}, 0.22f, {0.2f, 0}, kGold, true, order + 3);
    return total;
}

eng::Toggle* CheckBox(GameObject* parent, const std::string& name, const std::string& text,
                      Vec2 size, Vec2 at, int order) {
    eng::Toggle* t = eng::UIFactory::MakeToggle(parent, name, text, size, at);
    std::vector<eng::Renderer*> rs;
    t->gameObject()->GetComponentsInChildren<eng::Renderer>(rs);
    // This flattens the whole toggle to one order, so it has to come before the check mark and
    // label are raised by one below.
    for (eng::Renderer* r : rs) r->sortingOrder = order;
    // These child names are the ones UIFactory::MakeToggle gives. If a name is not found, that
    // part simply keeps the factory's look.
    if (auto* check = t->gameObject()->Find("Background/Checkmark"))
        if (auto* img = check->GetComponent<eng::Image>()) {
            img->color = kGreen;
            img->sortingOrder = order + 1;
        }
    if (auto* label = t->gameObject()->Find("Label"))
        if (auto* l = label->GetComponent<eng::Label>()) {
            l->color = kText;
            l->wrap = true;
            // The font shrinks with a low box: a height of 0.3 gives 0.135, and from about 0.36 up
            // it stays at 0.16.
            l->fontSize = std::min(0.16f, size.y * 0.45f);
            l->sortingOrder = order + 1;
        }
    return t;
}

UIAnimationFlyIn* SlidingPanel(GameObject* root, GameObject** main, float outPos) {
    GameObject* m = root->scene()->CreateObject("Main", root);
    auto* fly = root->AddComponent<UIAnimationFlyIn>();
    // The animation moves "Main" alone, so content that should slide belongs under it. Whatever is
    // put directly under `root`, such as a dimming backdrop, stays in place. `main` may be null
    // when the caller does not need the object.
    fly->mainChild = m->transform();
    fly->outPos = outPos;
    if (main) *main = m;
    return fly;
}

void RaiseOrders(GameObject* root, int base) {
    std::vector<eng::Renderer*> rs;
    root->GetComponentsInChildren<eng::Renderer>(rs, true);
    // The base is added, not assigned, so differences inside the tree survive: 1, 2 and 4 become
    // 101, 102 and 104 with a base of 100. For the same reason each call adds up with the ones
    // before it.
    for (eng::Renderer* r : rs) r->sortingOrder += base;
}

}  // namespace game::look
