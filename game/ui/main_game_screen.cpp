#include "game/ui/main_game_screen.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/text_effect_manager.h"
#include "game/ui/top_bar.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace ui_style;

namespace {

// The top bars fill the strip from the field's top wall (y 3.8) to the top of the screen.
constexpr float kTopWallY = 3.8f;
constexpr float kBarHeight = 5.f - kTopWallY;
constexpr float kBarWidth = 5.625f;

GameObject* TopBarFrame(GameObject* parent, const char* name) {
    GameObject* bar = parent->scene()->CreateObject(name, parent);
    auto* rect = bar->AddComponent<eng::UIRect>(Vec2{kBarWidth, kBarHeight});
    rect->SetAnchor({0.5f, 1.f}, {0, -kBarHeight * 0.5f});
    Picture(bar, "Backing", {kBarWidth, kBarHeight}, {}, Color::Hex(0x0f1428, 0.85f),
            eng::SpriteShape::Rect);
    Picture(bar, "Rule", {kBarWidth, 0.02f}, {0, -kBarHeight * 0.5f + 0.01f},
            Color(0.45f, 0.55f, 1, 0.35f), eng::SpriteShape::Rect, 1);
    return bar;
}

eng::Label* CoinCounter(GameObject* bar) {
    CoinIcon(bar, "Coin Icon", 0.3f, {1.4f, -0.02f});
    eng::Label* coins =
        Text(bar, "Coin", "0", {1.1f, 0.4f}, 0.22f, {2.17f, -0.02f}, eng::TextAlign::Left);
    coins->color = kCoin;
    coins->bold = true;
    return coins;
}

// The score stands alone under its caption, so "Score - 36" never reads as a subtraction.
eng::Label* ScoreLabel(GameObject* bar, const char* text) {
    Text(bar, "Score Caption", "SCORE", {2.1f, 0.25f}, 0.12f, {0, 0.3f})->color = kCaption;
    eng::Label* score = Text(bar, "Score", text, {2.1f, 0.5f}, 0.32f, {0, -0.08f});
    score->bold = true;
    score->outlineWidth = 0.015f;
    return score;
}

GameObject* BuildClassicTopBar(GameObject* parent) {
    GameObject* bar = TopBarFrame(parent, "TopUiClassic");
    // Three columns that never meet, each number shrinking to its own box as it grows: the
    // best score on the left, the running score in the middle, the coins on the right.
    Text(bar, "Best Caption", "BEST", {1.4f, 0.25f}, 0.12f, {-1.98f, 0.24f})->color = kCaption;
    eng::Label* best = Text(bar, "Best", "0", {1.4f, 0.4f}, 0.22f, {-1.98f, -0.1f});
    best->bold = true;
    eng::Label* score = ScoreLabel(bar, "0");
    eng::Label* coins = CoinCounter(bar);
    auto* top = bar->AddComponent<TopBar>();
    top->coinTextTopClassic = coins;
    top->currentClassicScoreTxt = score;
    top->currentBestClassicTxt = best;
    return bar;
}

void BuildPraise(GameObject* parent) {
    GameObject* root = parent->scene()->CreateObject("TextEffect", parent);
    root->transform()->SetLocalPosition({0, 0.9f, 0});
    GameObject* praiseObj = parent->scene()->CreateObject("Praise", root);
    Picture(praiseObj, "Glow", {3.6f, 1.4f}, {}, Color(1, 1, 1, 0.12f), eng::SpriteShape::Glow, 20);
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

GameObject* BuildMainGameScreen(UIManager& ui, GameObject* canvas) {
    GameObject* screen = canvas->scene()->CreateObject(UIManager::kMainGame, canvas);
    ui.topUiClassic = BuildClassicTopBar(screen);
    BuildPraise(screen);
    ui.RegisterScreen(UIManager::kMainGame, screen);
    return screen;
}

}  // namespace game
