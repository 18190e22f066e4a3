/*
 * Builds the in-game screen in code and hands the parts that change during play to their owners.
 * UIManager receives the top bars, the star slider and the star animators; MainGameManager
 * receives the buttons, stock labels and groups it drives. BuildMainGameScreen leads the work and
 * creates the MainGameManager first, because the level bar and the button bar write into it. The
 * animation closures hold Refs and test them at each step, so a state whose target is gone does
 * nothing. BuildFloorBar stands apart: it makes a physics object for the field, not a part of the
 * screen.
 */
#include "game/ui/main_game_screen.h"

#include <cmath>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_statistic.h"
#include "game/core/main_game_manager.h"
#include "game/ui/button_base.h"
#include "game/ui/text_effect_manager.h"
#include "game/ui/top_bar.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::SpriteShape;
using eng::Vec2;
using namespace ui_style;

namespace {

// The top bars fill the strip from the field's top wall (y 3.8) to the top of the screen; the
// button bar sits in the strip under the floor.
constexpr float kTopWallY = 3.8f;
// The screen's top edge is at y 5, so a bar is 5 - 3.8 = 1.2 high.
constexpr float kBarHeight = 5.f - kTopWallY;
constexpr float kBarWidth = 5.625f;
// Centre of the booster row. The price pill hangs lowest, down to -3.95 - 0.62 - 0.14 = -4.71,
// which still clears the bottom edge at -5.
constexpr float kBoosterY = -3.95f;
// Base drawing order of the button bar. Parts of a button add 1 to 6 to it, so the bar takes up
// orders 10 to 16; the stars of the top bar stay below at 4 and the praise text above at 20 and
// 21.
constexpr int kButtons = 10;
// Unrelated to kButtons although both are 10: this one is a physics layer, not a drawing order.
constexpr int kWallLayer = 10;  // the walls' and bricks' physics layer: balls bounce off it  // sorting order of the button bar, above the top bars

GameObject* Node(GameObject* parent, const std::string& name, Vec2 at = {}) {
    GameObject* go = parent->scene()->CreateObject(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

GameObject* TopBarFrame(GameObject* parent, const char* name) {
    GameObject* bar = parent->scene()->CreateObject(name, parent);
    auto* rect = bar->AddComponent<eng::UIRect>(Vec2{kBarWidth, kBarHeight});
    // Anchored to the top centre and moved down by half its height, 0.6, so that the upper edge of
    // the bar meets the anchor.
    rect->SetAnchor({0.5f, 1.f}, {0, -kBarHeight * 0.5f});
    Picture(bar, "Backing", {kBarWidth, kBarHeight}, {}, Color::Hex(0x0f1428, 0.85f), SpriteShape::Rect);
    // The line is 0.02 thick and its centre lies 0.01 above the lower edge, which keeps it just
    // inside the bar.
    Picture(bar, "Rule", {kBarWidth, 0.02f}, {0, -kBarHeight * 0.5f + 0.01f},
            Color(0.45f, 0.55f, 1, 0.35f), SpriteShape::Rect, 1);
    return bar;
}

// The icon ends at x 1.55 and the number's box starts at 2.17 - 0.55 = 1.62. Left alignment keeps
// the number beside the icon however many digits it has.
eng::Label* CoinCounter(GameObject* bar, float y = -0.02f) {
    CoinIcon(bar, "Coin Icon", 0.3f, {1.4f, y});
    eng::Label* coins =
        Text(bar, "Coin", "0", {1.1f, 0.4f}, 0.22f, {2.17f, y}, eng::TextAlign::Left);
    coins->color = kCoin;
    coins->bold = true;
    return coins;
}

// The score stands alone under its caption, so "Score - 36" never reads as a subtraction.
eng::Label* ScoreLabel(GameObject* bar, const char* text, float x = 0.12f) {
    Text(bar, "Score Caption", "SCORE", {1.9f, 0.25f}, 0.12f, {x, 0.3f})->color = kCaption;
    eng::Label* score = Text(bar, "Score", text, {1.9f, 0.5f}, 0.32f, {x, -0.08f});
    score->bold = true;
    score->outlineWidth = 0.015f;
    return score;
}

GameObject* BuildClassicTopBar(GameObject* parent) {
    GameObject* bar = TopBarFrame(parent, "TopUiClassic");
    // Three columns that never meet, each number shrinking to its own box as it grows: the
    // best score on the left (after the pause button), the running score in the middle, the
    // coins on the right.
    Text(bar, "Best Caption", "BEST", {1.1f, 0.25f}, 0.12f, {-1.45f, 0.24f})->color = kCaption;
    // The columns in numbers: the pause button ends at x -2.11, the best score takes -2.0 to -0.9,
    // the running score -0.83 to 1.07, and the coin icon begins at 1.25. Widening one box means
    // moving its neighbours.
    eng::Label* best = Text(bar, "Best", "0", {1.1f, 0.4f}, 0.22f, {-1.45f, -0.1f});
    best->bold = true;
    eng::Label* score = ScoreLabel(bar, "0");
    eng::Label* coins = CoinCounter(bar);
    // Each of the three bars has its own TopBar component and fills only the fields of its own
    // mode.
    auto* top = bar->AddComponent<TopBar>();
    top->coinTextTopClassic = coins;
    top->currentClassicScoreTxt = score;
    top->currentBestClassicTxt = best;
    return bar;
}

// The star bar of a level game: a track that fills with the bricks destroyed, and three stars
// that light one after another (animation states "starNomal" and "starProcess").
eng::Slider* StarBar(GameObject* bar, UIManager& ui) {
    eng::Slider* s = eng::UIFactory::MakeSlider(bar, "SliderStar", {3.3f, 0.16f}, {-0.65f, -0.3f}, 0, 10);
    // The slider is a display only: it can't be dragged, and its track takes no raycasts.
    s->interactable = false;
    s->SetWholeNumbers(true);
    GameObject* go = s->gameObject();
    if (auto* track = go->GetComponent<eng::Image>()) {
        track->color = Color::Hex(0x2a3160);
        track->raycastTarget = false;
    }
    if (eng::Image* fill = s->fill.Get()) fill->color = Color::Hex(0xffd23f);
    // The handle stays in the tree but hidden, and the slider gives up its reference to it.
    if (eng::GameObject* h = s->handle.Get()) h->SetActive(false);
    s->handle = {};
    // Stars at the two marks (30 %, 60 %) and the end.
    const float marks[] = {0.3f, 0.6f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // The track is 3.3 wide around 0, so it starts at -1.65. The marks give -0.66 for 30 %,
        // 0.33 for 60 % and 1.65 for the end. They only place the stars; when a star lights is not
        // decided here.
        float x = -1.65f + 3.3f * marks[i];
        GameObject* star = Node(go, "Star" + std::to_string(i + 1), {x, 0.02f});
        star->AddComponent<eng::UIRect>(Vec2{0.4f, 0.4f});
        // The dark star always stays visible; the lit one lies one order above it and covers it
        // when switched on.
        eng::Image* back = Picture(star, "Back", {0.4f, 0.4f}, {}, Color::Hex(0x3a4270), SpriteShape::Star, 3);
        eng::Image* lit = Picture(star, "Lit", {0.4f, 0.4f}, {}, Color::Hex(0xffd23f), SpriteShape::Star, 4);
        lit->gameObject()->SetActive(false);
        auto* anim = star->AddComponent<eng::Animator>();
        eng::Ref<eng::Image> litRef(lit), backRef(back);
        // The resting state switches the lit star off. As the default state it makes every star
        // begin dark.
        anim->AddState("starNomal", {0.01f, [litRef](float) {
                                         if (eng::Image* l = litRef.Get()) l->gameObject()->SetActive(false);
                                     }});
        // The time passed to a state is its progress from 0 to 1, not seconds; the 0.4 is the
        // duration.
        anim->AddState("starProcess", {0.4f, [litRef](float t) {
                                           eng::Image* l = litRef.Get();
                                           if (!l) return;
                                           l->gameObject()->SetActive(true);
                                           // Pops out and settles.
                                           float k = 1.f + 0.6f * std::sin(t * 3.14159f);
                                           l->transform()->SetLocalScale({k, k, 1});
                                       }});
        anim->SetDefaultState("starNomal");
        // The animators are appended from left to right, so their place in the list is the star's
        // number less one. Building the bar twice for the same UIManager would append three more.
        ui.starsAnim.push_back(anim);
    }
    return s;
}

// Builds the bar of a level game. The level and score labels go to the MainGameManager and the
// slider to the UIManager; only the coin label goes to the bar's own TopBar.
GameObject* BuildLevelTopBar(GameObject* parent, UIManager& ui, MainGameManager& mgm) {
    GameObject* bar = TopBarFrame(parent, "TopUiLevel");
    eng::Label* level = Text(bar, "Level", "Level: 1", {1.9f, 0.4f}, 0.22f, {-0.95f, 0.24f});
    level->bold = true;
    // The coins move up to y 0.24 here, because the lower half of this bar belongs to the star
    // slider and the level score.
    eng::Label* coins = CoinCounter(bar, 0.24f);
    ui.sliderStar = StarBar(bar, ui);
    eng::Label* score = Text(bar, "LevelScore", "0", {0.9f, 0.35f}, 0.2f, {1.8f, -0.3f});
    score->bold = true;
    mgm.currentLevelTxt = level;
    mgm.levelScoreTxt = score;
    auto* top = bar->AddComponent<TopBar>();
    top->coinTextTopLevel = coins;
    return bar;
}

// Uses the columns of the classic bar, with the name of the mode in place of the best score.
GameObject* BuildHundredTopBar(GameObject* parent) {
    GameObject* bar = TopBarFrame(parent, "TopUi100Balls");
    Text(bar, "Mode", "100 BALLS", {1.2f, 0.3f}, 0.13f, {-1.45f, 0.0f})->color = kCaption;
    eng::Label* score = ScoreLabel(bar, "0");
    eng::Label* coins = CoinCounter(bar);
    auto* top = bar->AddComponent<TopBar>();
    top->coinTextTop100 = coins;
    top->_100ballScoreTxt = score;
    return bar;
}

// A button object built by hand, so that its children come in the order the game expects.
eng::Button* BareButton(GameObject* parent, const std::string& name, Vec2 size, Vec2 at, Color color,
                        SpriteShape shape = SpriteShape::RoundedSquare) {
    GameObject* go = Node(parent, name, at);
    go->AddComponent<eng::UIRect>(size);
    auto* img = go->AddComponent<eng::Image>(color, shape);
    img->sortingOrder = kButtons;
    auto* b = go->AddComponent<eng::Button>();
    go->AddComponent<ButtonBase>();
    return b;
}

// Fixed data of one booster button. The price is written on the badge once, while the button is
// built.
struct BoosterLook {
    const char* object;
    const char* caption;
    Color color;
    int price;
};

// A booster button. Its children: 0 the icon, 1 the caption ("Text"), 2 the shine, 3 the coin-price
// badge (shown while the stock is empty), 4 and 5 the stock badge and its number.
eng::Button* BoosterButton(GameObject* bar, const BoosterLook& look, float x,
                           eng::Ref<eng::TextRenderer>& stockLabel) {
    const Vec2 size{0.98f, 1.08f};
    eng::Button* b = BareButton(bar, look.object, size, {x, kBoosterY}, look.color);
    GameObject* go = b->gameObject();
    // Must be the first child made: BuildButtonBar draws the booster's picture into GetChild(0).
    // Adding anything before it would put the picture in the wrong object.
    GameObject* icon = Node(go, "Icon", {0, 0.12f});
    Text(go, "Text", look.caption, {0.98f, 0.26f}, 0.12f, {0, -0.36f}, eng::TextAlign::Center,
         kButtons + 3)
        ->bold = true;
    Picture(go, "Shine", {size.x * 0.9f, size.y * 0.4f}, {0, size.y * 0.24f}, Color(1, 1, 1, 0.12f),
            SpriteShape::RoundedSquare, kButtons + 1);
    // The coin-price badge along the bottom edge.
    GameObject* price = Node(go, "Price", {0, -0.62f});
    // The pill straddles the button's lower edge at -0.54, reaching from -0.48 to -0.76. Pill,
    // coin and cost share the Price object, so the whole badge is shown or hidden through that one
    // child.
    Picture(price, "Pill", {0.86f, 0.28f}, {}, Color::Hex(0x10142a, 0.95f), SpriteShape::RoundedSquare,
            kButtons + 4);
    CoinIcon(price, "Coin", 0.18f, {-0.24f, 0}, kButtons + 5);
    eng::Label* cost = Text(price, "Cost", std::to_string(look.price), {0.5f, 0.24f}, 0.13f, {0.12f, 0},
                            eng::TextAlign::Center, kButtons + 6);
    cost->color = kCoin;
    cost->bold = true;
    // The stock badge on the top-right corner.
    Picture(go, "StockBadge", {0.36f, 0.36f}, {0.37f, 0.44f}, Color::Hex(0xff3b5c), SpriteShape::Circle,
            kButtons + 4);
    // The number is a sibling of its red disc and not a child of it, so hiding the stock badge
    // means switching off both.
    eng::Label* stock = Text(go, "Stock", "0", {0.36f, 0.3f}, 0.14f, {0.37f, 0.44f},
                             eng::TextAlign::Center, kButtons + 5);
    stock->bold = true;
    // Hands the label back through the caller's reference, which is one of MainGameManager's stock
    // fields.
    stockLabel = stock;
    return b;
}

// The pictures on the booster buttons, drawn from shapes.
void DrawTnt(GameObject* icon) {
    // The five icon painters share one layering: the glow at kButtons + 2, the shapes at + 3 and,
    // where there are any, details on top at + 4. This keeps the picture above the button's shine
    // at + 1.
    Picture(icon, "Glow", {0.7f, 0.7f}, {}, Color(1, 0.5f, 0.2f, 0.35f), SpriteShape::Glow, kButtons + 2);
    Picture(icon, "Bomb", {0.42f, 0.42f}, {0, -0.02f}, Color::Hex(0x2b2b3a), SpriteShape::Circle, kButtons + 3);
    Picture(icon, "Fuse", {0.06f, 0.14f}, {0.1f, 0.22f}, Color::Hex(0xd8c8a0), SpriteShape::Rect, kButtons + 3);
    Picture(icon, "Spark", {0.16f, 0.16f}, {0.12f, 0.31f}, Color::Hex(0xffe14a), SpriteShape::Star, kButtons + 4);
    Text(icon, "Mark", "TNT", {0.4f, 0.2f}, 0.09f, {0, -0.02f}, eng::TextAlign::Center, kButtons + 4)->bold = true;
}

void DrawLaser(GameObject* icon) {
    Picture(icon, "Glow", {0.7f, 0.7f}, {}, Color(0.3f, 1, 1, 0.3f), SpriteShape::Glow, kButtons + 2);
    // Two bars of equal size, one lying and one standing, cross at the centre; the white core
    // covers the crossing.
    eng::Image* h = Picture(icon, "RayH", {0.6f, 0.08f}, {}, Color::Hex(0x9ff8ff), SpriteShape::Rect, kButtons + 3);
    eng::Image* v = Picture(icon, "RayV", {0.08f, 0.6f}, {}, Color::Hex(0x9ff8ff), SpriteShape::Rect, kButtons + 3);
    (void)h;
    (void)v;
    Picture(icon, "Core", {0.2f, 0.2f}, {}, Color::White(), SpriteShape::Circle, kButtons + 4);
}

void DrawThunder(GameObject* icon) {
    Picture(icon, "Glow", {0.7f, 0.7f}, {}, Color(1, 0.95f, 0.3f, 0.3f), SpriteShape::Glow, kButtons + 2);
    // A bolt from two right triangles, one above the other, offset.
    Picture(icon, "Upper", {0.26f, 0.3f}, {0.04f, 0.12f}, Color::Hex(0xffe14a), SpriteShape::TriangleBR, kButtons + 3);
    Picture(icon, "Lower", {0.26f, 0.3f}, {-0.04f, -0.12f}, Color::Hex(0xffe14a), SpriteShape::TriangleTL, kButtons + 3);
}

void DrawHundred(GameObject* icon) {
    Picture(icon, "Glow", {0.7f, 0.7f}, {}, Color(1, 1, 1, 0.25f), SpriteShape::Glow, kButtons + 2);
    Picture(icon, "Ball", {0.2f, 0.2f}, {0.22f, 0.16f}, Color::White(), SpriteShape::Circle, kButtons + 3);
    Text(icon, "Plus", "+100", {0.8f, 0.3f}, 0.17f, {-0.02f, -0.04f}, eng::TextAlign::Center, kButtons + 4)->bold = true;
}

void DrawBar(GameObject* icon) {
    Picture(icon, "Glow", {0.7f, 0.7f}, {}, Color(0.6f, 1, 0.6f, 0.25f), SpriteShape::Glow, kButtons + 2);
    Picture(icon, "Ball", {0.16f, 0.16f}, {0.05f, 0.14f}, Color::White(), SpriteShape::Circle, kButtons + 3);
    Picture(icon, "Bar", {0.62f, 0.12f}, {0, -0.1f}, Color::Hex(0xb8ffb0), SpriteShape::RoundedSquare, kButtons + 3);
}

// Builds the pause button and two groups that share the strip under the floor: the boosters for
// the time between turns and the skip button for the flight. They overlap at the same height, so
// only one group should be on at a time.
GameObject* BuildButtonBar(GameObject* parent, MainGameManager& mgm) {
    GameObject* bar = Node(parent, "ButtonMain");
    bar->AddComponent<eng::UIRect>(Vec2{kBarWidth, 10.f});

    // Pause, in the top-left corner over the top bar.
    eng::Button* pause = BareButton(bar, "PauseButton", {0.62f, 0.62f}, {-2.42f, 5.f - kBarHeight * 0.5f},
                                    Color::Hex(0x2a3470), SpriteShape::Circle);
    Picture(pause->gameObject(), "Left", {0.08f, 0.26f}, {-0.07f, 0}, Color::White(), SpriteShape::Rect, kButtons + 2);
    Picture(pause->gameObject(), "Right", {0.08f, 0.26f}, {0.07f, 0}, Color::White(), SpriteShape::Rect, kButtons + 2);
    mgm.pauseButton = pause;

    // Between turns: the boosters.
    GameObject* items = Node(bar, "BottomItem");
    // Four arrays run in parallel: the looks, the buttons, the stock labels and the painters.
    // Index i must mean the same booster in each of them, so adding or moving one takes the same
    // change in all four, and the loop's bound has to follow.
    const BoosterLook looks[] = {{"TntButton", "TNT", Color::Hex(0xe5484d), GameStatistic::tntPrice},
                                 {"LazeButton", "LASER", Color::Hex(0x1fa8c9), GameStatistic::lazePrice},
                                 {"ThunderButton", "THUNDER", Color::Hex(0x8b5cf6), GameStatistic::thunderPrice},
                                 {"Add100Button", "BALLS", Color::Hex(0x3d7bfd), GameStatistic::_100Price},
                                 {"BarButton", "BAR", Color::Hex(0x2fa65a), GameStatistic::barPrice}};
    // Pointers to the manager's own fields, so the loop below can fill them by index.
    eng::Ref<eng::Button>* buttons[] = {&mgm.tntButton, &mgm.lazeGroupBtn, &mgm.thunderButton,
                                        &mgm.add100ballBtn, &mgm.bottomBarBtn};
    eng::Ref<eng::TextRenderer>* stocks[] = {&mgm.curentFreeTNT, &mgm.currentFreeLaze, &mgm.currentFreeThunder,
                                             &mgm.currentFree100, &mgm.currentFreeBottomBar};
    void (*draw[])(GameObject*) = {DrawTnt, DrawLaser, DrawThunder, DrawHundred, DrawBar};
    for (int i = 0; i < 5; ++i) {
        // The centres run from -2.2 to 2.2 in steps of 1.1. With buttons 0.98 wide this leaves
        // gaps of 0.12 and puts the outer edges at 2.69, within the half width of 2.8125.
        eng::Button* b = BoosterButton(items, looks[i], -2.2f + 1.1f * i, *stocks[i]);
        draw[i](b->gameObject()->GetChild(0));
        *buttons[i] = b;
    }
    mgm.bottomItem = items;

    // While the balls fly: skip, and the speed-up notice.
    GameObject* flying = Node(bar, "BottomReturn");
    eng::Button* skip = BareButton(flying, "SkipButton", {2.3f, 0.78f}, {0, kBoosterY}, Color::Hex(0xff8a2b));
    Text(skip->gameObject(), "Text", "SKIP  \u25B6\u25B6", {2.2f, 0.6f}, 0.26f, {}, eng::TextAlign::Center,
         kButtons + 3)
        ->bold = true;
    Picture(skip->gameObject(), "Shine", {2.1f, 0.3f}, {0, 0.17f}, Color(1, 1, 1, 0.14f),
            SpriteShape::RoundedSquare, kButtons + 1);
    mgm.skipTurnBtn = skip;
    GameObject* speed = Node(flying, "SpeedUp", {0, -3.2f});
    eng::Label* speedTxt = Text(speed, "Text", "SPEED UP!", {3.f, 0.4f}, 0.2f, {}, eng::TextAlign::Center, kButtons);
    speedTxt->bold = true;
    // Alpha 0 from the start, so the notice can't be seen before its first run.
    speedTxt->color = Color(1, 0.85f, 0.3f, 0);
    auto* anim = speed->AddComponent<eng::Animator>();
    eng::Ref<eng::Label> speedRef(speedTxt);
    anim->AddState("Idle", {0.01f, [speedRef](float) {
                                if (eng::Label* l = speedRef.Get()) l->color.a = 0;
                            }});
    anim->AddState("SpeedUp", {1.6f, [speedRef](float t) {
                                   eng::Label* l = speedRef.Get();
                                   if (!l) return;
                                   // Fades in over the first 15 % of the 1.6 seconds, stays full
                                   // up to 70 % and then fades out: at t 0.85 the alpha is 0.15 /
                                   // 0.3 = 0.5, and at 1 it is 0.
                                   l->color.a = t < 0.15f ? t / 0.15f : t > 0.7f ? (1 - t) / 0.3f : 1.f;
                                   // Starts at 1.25 times its size and shrinks to 1 by t 0.2; the
                                   // max keeps it from shrinking further after that.
                                   float k = 1.f + 0.25f * std::max(0.f, 1 - t * 5);
                                   l->transform()->SetLocalScale({k, k, 1});
                               }});
    // Returns to Idle once the notice has played, so nobody has to switch it off.
    anim->AddExitTransition("SpeedUp", "Idle");
    anim->SetDefaultState("Idle");
    mgm.speedUpAnim = anim;
    mgm.bottomReturn = flying;
    // Switched off last, after its parts are built and handed over; the boosters are what shows
    // first.
    flying->SetActive(false);
    return bar;
}

void BuildPraise(GameObject* parent) {
    GameObject* root = parent->scene()->CreateObject("TextEffect", parent);
    root->transform()->SetLocalPosition({0, 0.9f, 0});
    GameObject* praiseObj = parent->scene()->CreateObject("Praise", root);
    // Orders 20 and 21 put the praise above the button bar, whose highest part is at 16.
    Picture(praiseObj, "Glow", {3.6f, 1.4f}, {}, Color(1, 1, 1, 0.12f), SpriteShape::Glow, 20);
    auto* praise = praiseObj->AddComponent<eng::Label>("", 0.42f);  // "WELL DONE!" fits the field
    praise->bold = true;
    praise->outlineWidth = 0.04f;
    praise->outlineColor = Color::Hex(0x1a1030);
    praise->sortingOrder = 21;
    // Only the child is hidden. The TextEffectManager sits on the root, which stays active while
    // no praise is shown.
    praiseObj->SetActive(false);

    auto* effects = root->AddComponent<TextEffectManager>();
    effects->textImage = praise;
    // The entries carry no key, so their position alone tells them apart: the order has to match
    // the values named beside them.
    effects->textEff = {
        {"", Color::White()},                      // NONE: nothing shown
        {"GOOD!", Color::Hex(0x7cf06a)},           // GOOD
        {"GREAT!", Color::Hex(0x4fd6ff)},          // GREAT
        {"AMAZING!", Color::Hex(0xffb030)},        // AMAZING
        {"AWESOME!", Color::Hex(0xff5fa8)},        // AWESOME
        {"WELL DONE!", Color::Hex(0xffe14a)},      // WELDONE
        {"YOU WIN!", Color::Hex(0xfff6d0)},        // YOUWIN
    };
}

}  // namespace

GameObject* BuildFloorBar(GameObject* floor) {
    // The bar is 1 wide, so its left edge lies 4.5 to the right of the floor's origin. With a
    // centred floor that is well past the screen's half width of 2.8125.
    GameObject* bar = Node(floor, "BottomBar", {5.f, 0.3f});
    // The layer is set on the object that also carries the collider. Body is only a picture and
    // needs no layer of its own.
    bar->SetLayer(kWallLayer);
    auto* glow = bar->AddComponent<eng::SpriteRenderer>(eng::Sprite::Make(SpriteShape::Glow, Color(0.5f, 1, 0.55f, 0.5f)),
                                                         Vec2{1.1f, 0.9f});
    glow->sortingOrder = 4;
    GameObject* body = Node(bar, "Body");
    auto* look = body->AddComponent<eng::SpriteRenderer>(eng::Sprite::Make(SpriteShape::Rect, Color::Hex(0xb8ffb0)),
                                                         Vec2{1.f, 0.24f});
    look->sortingOrder = 5;
    // The collider has the size of the visible body, 1 by 0.24, so balls turn where the bar is
    // seen; the larger glow has no effect on them.
    auto* solid = bar->AddComponent<eng::BoxCollider2D>(Vec2{1.f, 0.24f});
    // No friction and full bounciness, so the bar itself takes no speed from a ball.
    solid->friction = 0;
    solid->bounciness = 1;
    return bar;
}

GameObject* BuildMainGameScreen(UIManager& ui, GameObject* canvas) {
    GameObject* screen = canvas->scene()->CreateObject(UIManager::kMainGame, canvas);
    // Created before the bars, since their builders store labels and buttons in it.
    auto* mgm = screen->AddComponent<MainGameManager>();
    ui.topUiClassic = BuildClassicTopBar(screen);
    ui.topUiLevel = BuildLevelTopBar(screen, ui, *mgm);
    ui.topUi100Balls = BuildHundredTopBar(screen);
    // All three bars occupy the same strip, so just the classic one is left on until a mode is
    // chosen.
    ui.topUiLevel.Get()->SetActive(false);
    ui.topUi100Balls.Get()->SetActive(false);
    ui.buttonMain = BuildButtonBar(screen, *mgm);
    BuildPraise(screen);
    // Registered only when the screen is complete.
    ui.RegisterScreen(UIManager::kMainGame, screen);
    return screen;
}

}  // namespace game
