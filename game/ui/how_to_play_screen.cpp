// How to play: four pages, each a small picture of the field drawn from shapes and a caption.
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/ui/how_to_play.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

namespace {

// Brick takes the band modulo 5, the number of entries, so a change in this list has to be matched
// there.
const Color kBrickColors[] = {Color::Hex(0xff4f8b), Color::Hex(0xff9a2e), Color::Hex(0xffd23a),
                              Color::Hex(0x2fd07a), Color::Hex(0x27c9e8)};

// Only a drawing: a rounded square and its number one order above it. The band must not be
// negative; band 5 wraps to the first colour.
void Brick(eng::GameObject* p, Vec2 at, int hits, int band) {
    look::Shape(p, "Brick", SpriteShape::RoundedSquare, {0.5f, 0.5f}, at, kBrickColors[band % 5], 3);
    look::Text(p, "Hits", std::to_string(hits), {0.5f, 0.5f}, 0.17f, at, Color::White(), true, 4);
}

// The glow is three times the ball's diameter, 0.48 for the default 0.16, and lies one order
// behind it.
void Ball(eng::GameObject* p, Vec2 at, float d = 0.16f) {
    look::Shape(p, "Glow", SpriteShape::Glow, {d * 3, d * 3}, at, Color(0.6f, 0.95f, 1, 0.8f), 3);
    look::Shape(p, "Ball", SpriteShape::Circle, {d, d}, at, Color::White(), 4);
}

void Dots(eng::GameObject* p, Vec2 from, Vec2 to, int n) {
    for (int i = 1; i <= n; ++i) {
        // Dividing by n + 1 keeps both ends free: with n = 10 the dots lie at 1/11 to 10/11 of the
        // way, so none sits under the ball at the start.
        float t = float(i) / (n + 1);
        look::Shape(p, "Dot", SpriteShape::Circle, {0.06f, 0.06f}, from + (to - from) * t,
                    Color(1, 1, 1, 0.8f), 3);
    }
}

// The field frame every page draws in.
eng::GameObject* Page(eng::GameObject* parent, int i) {
    // All pages are placed at the same spot; HowToPlay picks the one that shows.
    eng::GameObject* page = parent->scene()->CreateObject("Page " + std::to_string(i), parent);
    page->transform()->SetLocalPosition({0, 0.75f, 0});
    look::Card(page, "Field", {3.9f, 3.6f}, {0, 0}, Color::Hex(0x0b1026), 2)->raycastTarget = false;
    look::Shape(page, "Floor", SpriteShape::Rect, {3.6f, 0.03f}, {0, -1.45f}, Color(0.45f, 0.55f, 1, 0.6f), 3);
    return page;
}

// Six bricks from x = -1.5 to 1.5 in steps of 0.6, with the numbers 3, 5, 7, 9, 11 and 13. The
// dots start at the ball, so both use the same launch point.
void PageAim(eng::GameObject* p) {
    for (int c = 0; c < 6; ++c) Brick(p, {-1.5f + c * 0.6f, 1.3f}, 3 + c * 2, c);
    Vec2 launch{-0.6f, -1.3f}, aim{0.9f, 0.9f};
    Dots(p, launch, aim, 10);
    Ball(p, launch, 0.2f);
    // A finger: where the drag ends.
    look::Shape(p, "Touch", SpriteShape::Circle, {0.5f, 0.5f}, {0.9f, -0.7f}, Color(1, 1, 1, 0.18f), 3);
    look::Shape(p, "Touch Core", SpriteShape::Circle, {0.22f, 0.22f}, {0.9f, -0.7f}, Color(1, 1, 1, 0.6f), 4);
}

// The top row leaves x = 0 empty, and the burst below is centred on that gap, as if the brick
// there had just broken.
void PageBreak(eng::GameObject* p) {
    Brick(p, {-1.2f, 1.1f}, 1, 0);
    Brick(p, {-0.6f, 1.1f}, 8, 1);
    Brick(p, {0.6f, 1.1f}, 4, 2);
    Brick(p, {1.2f, 1.1f}, 2, 3);
    Brick(p, {0, 0.5f}, 5, 4);
    // A brick bursting.
    for (int i = 0; i < 8; ++i) {
        // 0.785 is about a quarter of pi, so eight sparks go once round a circle of radius 0.35.
        float a = i * 0.785f;
        look::Shape(p, "Spark", SpriteShape::Star, {0.14f, 0.14f},
                    {0.0f + std::cos(a) * 0.35f, 1.1f + std::sin(a) * 0.35f}, look::kGold, 4);
    }
    Ball(p, {0.3f, -0.2f});
    Ball(p, {-0.3f, -0.55f});
    Ball(p, {0.05f, -0.95f});
}

void PageItems(eng::GameObject* p) {
    Brick(p, {-1.2f, 1.1f}, 6, 1);
    Brick(p, {1.2f, 1.1f}, 9, 2);
    // Extra ball: a ring; star coin; laser.
    look::Shape(p, "Extra Ball", SpriteShape::Circle, {0.38f, 0.38f}, {-1.0f, 0.2f}, look::kGreen, 3, 0.22f);
    look::Text(p, "Plus", "+1", {0.5f, 0.3f}, 0.13f, {-1.0f, 0.2f}, look::kGreen, true, 4);
    look::Shape(p, "Star", SpriteShape::Star, {0.42f, 0.42f}, {0, 0.2f}, look::kGold, 3);
    look::Shape(p, "Laser", SpriteShape::Rect, {3.4f, 0.05f}, {0, -0.5f}, Color(1, 0.3f, 0.4f, 0.8f), 3);
    // One order above the beam, so the item covers the line where they cross.
    look::Shape(p, "Laser Item", SpriteShape::Circle, {0.36f, 0.36f}, {1.0f, -0.5f}, look::kRed, 4);
    Ball(p, {0.4f, -1.2f});
}

void PageDanger(eng::GameObject* p) {
    // Cells where r + c divides by 3 stay empty, which leaves four bricks in each row: columns 0
    // and 3 are free in the first, 2 and 5 in the second, 1 and 4 in the third. The numbers run
    // from 11 to 25. The lowest row ends at y = -0.85, just above the red line at -1.05.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            if ((r + c) % 3 != 0) Brick(p, {-1.5f + c * 0.6f, 0.6f - r * 0.6f}, 10 + r * 5 + c, r + c);
    look::Shape(p, "Danger Line", SpriteShape::Rect, {3.6f, 0.05f}, {0, -1.05f}, look::kRed, 3);
    look::Text(p, "Warn", "!", {0.5f, 0.5f}, 0.3f, {1.55f, -1.25f}, look::kRed, true, 4);
    Ball(p, {-0.2f, -1.3f});
}

}  // namespace

// The HowToPlay component sits on the root, which is what gets switched on and off, while the
// visible content goes under main, the part that SlidingPanel returns through its second argument.
HowToPlay* BuildHowToPlayPanel(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "HowToPlay");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kDim);
    look::Card(main, "Card", {5.2f, 7.6f}, {0, 0.1f}, look::kCard);
    look::Text(main, "Title", "HOW TO PLAY", {4.6f, 0.6f}, 0.32f, {0, 3.35f}, look::kText, true);

    auto* how = root->AddComponent<HowToPlay>();
    how->anim = fly;
    // Captions and page functions are paired by position, so a new page needs an entry in both
    // lists, a higher loop bound and new dot positions.
    const char* captions[] = {
        "Drag anywhere to aim, release to fire.\nYour balls fly in a stream.",
        "Every hit lowers a brick's number.\nAt zero it breaks.",
        "Catch rings for extra balls, stars for\ncoins. Lasers and bombs clear rows.",
        "Rows step down each turn. A brick on\nthe bottom line ends the game!"};
    void (*pages[])(eng::GameObject*) = {PageAim, PageBreak, PageItems, PageDanger};
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* page = Page(main, i);
        pages[i](page);
        // Each pass adds one page, one caption and one dot, which keeps the three lists in step;
        // HowToPlay addresses them all with a single index.
        how->howToPlaySpr.push_back(page);
        eng::Label* cap = look::Text(main, "Caption " + std::to_string(i), captions[i], {4.8f, 1.0f},
                                     0.17f, {0, -1.7f}, look::kText);
        how->textTuto.push_back(cap->gameObject());
        // Four dots at x = -0.6, -0.2, 0.2 and 0.6, centred on the card.
        eng::Toggle* dot = look::CheckBox(main, "Dot " + std::to_string(i), "", {0.26f, 0.26f},
                                          {-0.6f + 0.4f * i, -2.5f});
        // The dots only display the current page; a click on one must not change its state.
        dot->interactable = false;
        how->toggles.push_back(dot);
    }
    how->preBtn = look::IconButton(main, "Previous", "\u25C0", 0.75f, {-1.8f, -3.1f}, look::kBlue);
    how->nextBtn = look::IconButton(main, "Next", "\u25B6", 0.75f, {1.8f, -3.1f}, look::kBlue);
    how->back = look::Button(main, "Back", "GOT IT", {2.0f, 0.65f}, {0, -3.1f}, look::kGreen, 0.24f);
    // Comes after the last child is made, so that the whole tree is included.
    look::RaiseOrders(root, screens::kHowToPlayBand);
    ui.RegisterScreen(screens::kHowToPlay, root, ScreenKind::Panel);
    // All four pages are still active at this point; HowToPlay::Start hides all but the current
    // one, and Open switches the root on.
    root->SetActive(false);
    return how;
}

}  // namespace game
