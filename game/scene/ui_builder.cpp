#include "game/scene/ui_builder.h"

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/scene/board_builder.h"
#include "game/ui/text_effect_manager.h"
#include "game/ui/top_bar.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

namespace {

constexpr float kBarHeight = 5.f - kTopWallY;  // from the field's top wall to the screen's top
constexpr float kBarWidth = 5.625f;
const Color kCaption = Color(0.62f, 0.68f, 0.86f, 1);
const Color kCoin = Color::Hex(0xffc83d);

// A picture that never takes a press: the bar lies above the field, where aiming goes on.
eng::Image* Decoration(GameObject* parent, const char* name, Vec2 size, Vec2 at, Color color,
                       eng::SpriteShape shape, int order = 0) {
    eng::Image* img = eng::UIFactory::MakePanel(parent, name, size, color, at);
    img->sprite = eng::Sprite::Make(shape);
    img->raycastTarget = false;
    img->sortingOrder = order;
    return img;
}

eng::Label* Text(GameObject* parent, const char* name, const char* text, Vec2 size, float font,
                 Vec2 at, eng::TextAlign align = eng::TextAlign::Center, int order = 2) {
    eng::Label* l = eng::UIFactory::MakeLabel(parent, name, text, size, font, at, align);
    l->sortingOrder = order;
    return l;
}

void BuildClassicTopBar(GameObject* canvas) {
    GameObject* bar = canvas->scene()->CreateObject("TopUiClassic", canvas);
    auto* rect = bar->AddComponent<eng::UIRect>(Vec2{kBarWidth, kBarHeight});
    rect->SetAnchor({0.5f, 1.f}, {0, -kBarHeight * 0.5f});
    Decoration(bar, "Backing", {kBarWidth, kBarHeight}, {}, Color::Hex(0x0f1428, 0.85f),
               eng::SpriteShape::Rect);
    Decoration(bar, "Rule", {kBarWidth, 0.02f}, {0, -kBarHeight * 0.5f + 0.01f},
               Color(0.45f, 0.55f, 1, 0.35f), eng::SpriteShape::Rect, 1);

    // Three columns that never meet, each label shrinking to its own box as numbers grow:
    // the best score on the left, the running score in the middle (a caption over each),
    // the coins on the right.
    Text(bar, "Best Caption", "BEST", {1.4f, 0.25f}, 0.12f, {-1.98f, 0.24f})->color = kCaption;
    eng::Label* best = Text(bar, "Best", "0", {1.4f, 0.4f}, 0.22f, {-1.98f, -0.1f});
    best->bold = true;

    Text(bar, "Score Caption", "SCORE", {2.1f, 0.25f}, 0.12f, {0, 0.3f})->color = kCaption;
    eng::Label* score = Text(bar, "Score", "0", {2.1f, 0.5f}, 0.32f, {0, -0.08f});
    score->bold = true;
    score->outlineWidth = 0.015f;

    Decoration(bar, "Coin Icon", {0.3f, 0.3f}, {1.4f, -0.02f}, kCoin, eng::SpriteShape::Circle, 1);
    Decoration(bar, "Coin Rim", {0.2f, 0.2f}, {1.4f, -0.02f}, Color::Hex(0xe0a020),
               eng::SpriteShape::Circle, 2)
        ->sprite.stroke = 0.2f;
    eng::Label* coins =
        Text(bar, "Coin", "0", {1.1f, 0.4f}, 0.22f, {2.17f, -0.02f}, eng::TextAlign::Left);
    coins->color = kCoin;
    coins->bold = true;

    auto* top = bar->AddComponent<TopBar>();
    top->coinTextTopClassic = coins;
    top->currentClassicScoreTxt = score;
    top->currentBestClassicTxt = best;
}

void BuildPraise(GameObject* canvas) {
    GameObject* root = canvas->scene()->CreateObject("TextEffect", canvas);
    root->transform()->SetLocalPosition({0, 0.9f, 0});
    GameObject* praiseObj = canvas->scene()->CreateObject("Praise", root);
    Decoration(praiseObj, "Glow", {3.6f, 1.4f}, {}, Color(1, 1, 1, 0.12f), eng::SpriteShape::Glow,
               20);
    auto* praise = praiseObj->AddComponent<eng::Label>("", 0.42f);  // "WELL DONE!" fits the field
    praise->bold = true;
    praise->outlineWidth = 0.04f;
    praise->outlineColor = Color::Hex(0x1a1030);
    praise->sortingOrder = 21;
    praiseObj->SetActive(false);

    auto* effects = root->AddComponent<TextEffectManager>();
    effects->textImage = praise;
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

void BuildInterface(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    if (!roots.canvas) roots.canvas = scene.CreateObject("Canvas");
    if (!roots.canvas->GetComponent<eng::Canvas>()) roots.canvas->AddComponent<eng::Canvas>();
    BuildClassicTopBar(roots.canvas);
    BuildPraise(roots.canvas);
}

}  // namespace game
