// The level grid: the catalogue's buttons in a scrolling grid of four columns.
#include <array>
#include <cmath>
#include <string>

#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_core_manager.h"
#include "game/levels/level_button.h"
#include "game/levels/level_grid.h"
#include "game/levels/level_manager.h"
#include "game/ui/button_base.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

namespace {

// Base sorting order of a cell; the offsets +2 to +8 below stack its parts. Cells are spawned
// after the screen is built, so the RaiseOrders call there does not reach them and they must carry
// the band themselves.
constexpr int kBand = screens::kLevelGridBand;

// Shows the glow behind the cell while its button pulses (the furthest level reached).
class HighlightRing : public eng::Component {
public:
    ButtonBase* base = nullptr;
    eng::GameObject* ring = nullptr;
    // Polled each frame and set both ways, so the ring goes out by itself when the pulse ends.
    void LateUpdate() override {
        if (base && ring) ring->SetActive(base->isPulsing());
    }
};

// One catalogue entry's cell: a rounded tile with the level number (or the special mark), three
// stars, a lock, and a pulse for the furthest level reached.
eng::Template LevelCellTemplate() {
    // Nothing is built here: the function runs once for each clone, when LevelManager::First
    // spawns it from the pool.
    return {"LevelCell", [](eng::GameObject* go) {
                eng::Scene* scene = go->scene();
                // Side of the cell's square; the glow, ring and tile are fractions of it.
                const float c = 1.2f;
                go->AddComponent<eng::UIRect>(Vec2{c, c});
                // Alpha 0 paints nothing; it covers the whole cell at the lowest order, under the
                // glow and the tile.
                auto* hit = go->AddComponent<eng::Image>(Color(0, 0, 0, 0));
                hit->sortingOrder = kBand + 2;
                auto* button = go->AddComponent<eng::Button>();
                auto* base = go->AddComponent<ButtonBase>();

                eng::GameObject* ring = scene->CreateObject("Highlight", go);
                look::Shape(ring, "Glow", SpriteShape::Glow, {c * 1.6f, c * 1.6f}, {}, Color(1, 0.85f, 0.3f, 0.9f),
                            kBand + 3);
                // 1.176 wide against the tile's 1.032 and one order below it, so a rim of 0.072
                // shows on each side.
                look::Shape(ring, "Ring", SpriteShape::RoundedSquare, {c * 0.98f, c * 0.98f}, {}, look::kGold,
                            kBand + 4, 0.08f);
                ring->SetActive(false);

                eng::GameObject* tile = scene->CreateObject("Tile", go);
                // No sprite is chosen here; LevelButton receives the locked and unlocked ones
                // further down.
                auto* tileImg = tile->AddComponent<eng::SpriteRenderer>();
                tileImg->sortingLayer = eng::SortingLayer::Interface;
                tileImg->size = {c * 0.86f, c * 0.86f};
                tileImg->sortingOrder = kBand + 5;

                eng::Label* number = look::Text(go, "Number", "1", {c, 0.5f}, 0.3f, {0, 0.1f}, look::kText, true,
                                                kBand + 7);
                number->outlineWidth = 0.02f;
                number->outlineColor = Color::Hex(0x0b1026);

                eng::GameObject* special = scene->CreateObject("Special", go);
                look::Shape(special, "Mark", SpriteShape::Star, {0.5f, 0.5f}, {0, 0.13f}, look::kGold, kBand + 7);
                // A child of the special mark's object, so one SetActive on that object hides mark
                // and text together.
                eng::Label* specialTxt = look::Text(special, "Text", "Special: 1", {c, 0.3f}, 0.1f, {0, -0.3f},
                                                    look::kText, true, kBand + 7);

                eng::GameObject* stars = scene->CreateObject("Stars", go);
                std::array<eng::SpriteRenderer*, 3> starImgs{};
                for (int j = 0; j < 3; ++j) {
                    eng::GameObject* st = scene->CreateObject("Star " + std::to_string(j), stars);
                    // The centres are 0.26 apart for stars 0.24 wide, which leaves a gap of 0.02.
                    // x runs -0.26, 0, 0.26, and the middle star hangs 0.04 lower than its
                    // neighbours.
                    st->transform()->SetLocalPosition({(j - 1) * 0.26f, j == 1 ? -0.27f : -0.23f, 0});
                    auto* r = st->AddComponent<eng::SpriteRenderer>();
                    r->sortingLayer = eng::SortingLayer::Interface;
                    r->size = {0.24f, 0.24f};
                    r->sortingOrder = kBand + 7;
                    starImgs[j] = r;
                }

                eng::GameObject* lock = scene->CreateObject("Lock", go);
                // The lock takes the same place as the stars, so the two are meant to be shown in
                // turn.
                lock->transform()->SetLocalPosition({0, -0.25f, 0});
                look::Shape(lock, "Shackle", SpriteShape::Circle, {0.2f, 0.22f}, {0, 0.07f}, look::kMuted, kBand + 7, 0.22f);
                // One order above the shackle, so the body covers the shackle's lower part.
                look::Shape(lock, "Body", SpriteShape::RoundedSquare, {0.26f, 0.19f}, {0, -0.04f}, look::kMuted,
                            kBand + 8);

                // A pulse: the cell swells a little and settles.
                auto* anim = go->AddComponent<eng::Animator>();
                eng::Transform* t = go->transform();
                // Writes the rest scale whatever the time, which clears anything a pulse left
                // behind.
                anim->AddState("Normal", {0.1f, [t](float) { t->SetLocalScale({1, 1, 1}); }, true});
                anim->AddState("Highlighted", {0.45f, [t](float k) {
                                                   // k = 0 and k = 1 give scale 1 and k = 0.5 gives
                                                   // 1.12, so the pulse starts and ends at the rest
                                                   // size without a jump.
                                                   float s = 1 + 0.12f * std::sin(k * 3.14159f);
                                                   t->SetLocalScale({s, s, 1});
                                               }, false});
                anim->AddTransition("", "Highlighted", "Highlighted");
                anim->AddExitTransition("Highlighted", "Normal");
                anim->SetDefaultState("Normal");
                base->animator = anim;

                // The button's index is still -1 at this point; LevelManager::First sets it and
                // then calls Init, which needs the references wired here.
                auto* lb = go->AddComponent<LevelButton>();
                lb->levelTxt = number;
                lb->specialTxt = specialTxt;
                lb->buttonImg = tileImg;
                lb->unlockSprite = eng::Sprite::Make(SpriteShape::RoundedSquare, look::kBlue);
                lb->lockSprite = eng::Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0x2a3160));
                lb->starContainer = stars;
                lb->lockIcon = lock;
                lb->specialIcon = special;
                lb->starImgs = starImgs;
                lb->starOn = eng::Sprite::Make(SpriteShape::Star, look::kGold);
                lb->starOff = eng::Sprite::Make(SpriteShape::Star, Color::Hex(0x0b1026, 0.7f));
                // The raw pointer is enough, because the button and lb belong to the same object.
                button->onClick.Subscribe([lb] { lb->OnClick(); });
                auto* hr = go->AddComponent<HighlightRing>();
                hr->base = base;
                hr->ring = ring;
            }};
}

}  // namespace

eng::GameObject* BuildLevelGridScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "LevelGrid");
    eng::GameObject* main = nullptr;
    // Fills main, the panel that carries the content; what follows is parented to it and not to
    // root.
    look::SlidingPanel(root, &main, 10.f);
    look::Backdrop(main, look::kField);
    look::Text(main, "Title", "LEVELS", {3.4f, 0.6f}, 0.36f, {0, 4.3f}, look::kText, true);
    // Gets no handler here; LevelGrid::Start subscribes Close through backBtn.
    eng::Button* back = look::IconButton(main, "Back", "\u25C0", 0.7f, {-2.3f, 4.3f}, look::kBlue);
    eng::Label* stars = look::Text(main, "Stars", "\u2605 0", {1.6f, 0.5f}, 0.22f, {1.9f, 4.3f}, look::kGold, true);

    eng::ScrollView* scroll = eng::UIFactory::MakeScrollView(main, "Scroll", {5.3f, 8.3f}, {0, -0.7f});
    // Transparent, so the backdrop shows through. The component is used unchecked, as is the grid
    // layout below: MakeScrollView has to supply both.
    scroll->gameObject()->GetComponent<eng::Image>()->color = Color(0, 0, 0, 0);
    scroll->horizontal = false;
    auto* grid = scroll->content->gameObject()->GetComponent<eng::GridLayout>();
    // LevelGrid::Open counts rows with a fixed 4, so the two must change together.
    grid->columns = 4;
    float w = 5.3f;
    // 0.16 is the left and right padding of 0.08 each: (5.3 - 0.16) / 4 = 1.285 a cell, a little
    // more than the 1.2 a cell draws.
    grid->cellSize = {(w - 0.16f) * 0.25f, (w - 0.16f) * 0.25f};
    grid->padding = {0.08f, 0.08f, 0.08f, 0.08f};

    // The catalogue's buttons go into the grid when the level manager first runs.
    if (LevelManager* levels = LevelManager::instance) {
        // Must be set before LevelManager::First runs: it builds once, and without a template it
        // makes no buttons.
        levels->buttonLevel = LevelCellTemplate();
        levels->levelLayout = grid->transform();
    }

    auto* view = root->AddComponent<LevelGrid>();
    view->scroll = scroll;
    view->grid = grid;
    view->starTotal = stars;
    view->backBtn = back;
    // Comes after the panel's parts have been created, so that they are there to be raised.
    look::RaiseOrders(root, screens::kLevelGridBand);
    ui.RegisterScreen(screens::kLevelGrid, root);
    // Built active and hidden last; LevelGrid::Open brings it up, by the name registered above
    // when UIManager exists.
    root->SetActive(false);
    return root;
}

}  // namespace game
