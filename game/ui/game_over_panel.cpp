/*
 * Builds the object tree of the game-over panel in code and wires it into two components.
 * UIManager receives the switchable groups, the stars, the reward bars and the top-three rows;
 * GameOverManager receives the buttons, greetings and coin texts, and both share the countdowns.
 * BuildGameOverPanel makes the panel and its GameOverManager first, because the builders store
 * references in it, then runs the builders, and last raises the sorting and registers the screen.
 * Click handling is not set up here.
 */
#include "game/ui/game_over_panel.h"

#include <string>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/best_point_ctrl.h"
#include "game/ui/count_down.h"
#include "game/ui/count_down_label.h"
#include "game/ui/game_over_manager.h"
#include "game/ui/reward_notice_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::SpriteShape;
using eng::Vec2;
using namespace ui_style;

namespace {

// Applied once, after the whole tree is built, so the builders can use small local orders such as
// 4 to 8.
constexpr int kPanelOrder = 200;  // above the pause panel
// Shared by the three halves. On a half 5.625 wide, a card of 4.9 leaves about 0.36 free on each
// side.
const Vec2 kCard{4.9f, 6.8f};

// A bare child with a transform only, used for grouping. The position is local to the parent;
// callers add a UIRect where the node needs a size.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 at = {}) {
    GameObject* go = parent->scene()->CreateObject(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

// The label is returned because the level result keeps it as its changeable result text; the other
// callers ignore it.
eng::Label* Title(GameObject* parent, const char* text, float y, Color color = Color::White()) {
    eng::Label* l = Text(parent, "Title", text, {4.4f, 0.7f}, 0.4f, {0, y}, eng::TextAlign::Center, 6);
    l->bold = true;
    l->color = color;
    l->outlineWidth = 0.03f;
    l->outlineColor = Color::Hex(0x0a0d1e);
    return l;
}

// Callers may restyle the returned label, as the level line does with white and bold.
eng::Label* Caption(GameObject* parent, const char* name, const char* text, Vec2 at, float font = 0.13f) {
    eng::Label* l = Text(parent, name, text, {4.f, 0.3f}, font, at, eng::TextAlign::Center, 6);
    l->color = kCaption;
    return l;
}

// A bar from 0 to 10 that only shows its value, with the two bonus marks over it.
eng::Slider* RewardBar(GameObject* parent, const char* name, Vec2 at) {
    eng::Slider* s = eng::UIFactory::MakeSlider(parent, name, {3.6f, 0.2f}, at, 0, 10);
    // Players must not be able to drag the reward; the value comes from code only.
    s->interactable = false;
    s->SetWholeNumbers(true);
    GameObject* go = s->gameObject();
    if (auto* track = go->GetComponent<eng::Image>()) {
        track->color = Color::Hex(0x2a3160);
        // The track also ignores pointer hits, so the bar does not take input meant for something
        // else.
        track->raycastTarget = false;
        track->sortingOrder = 5;
    }
    if (eng::Image* fill = s->fill.Get()) {
        fill->color = kCoin;
        fill->sortingOrder = 6;
    }
    // The knob is hidden before its reference is cleared, since that reference is the only way to
    // it here.
    if (GameObject* h = s->handle.Get()) h->SetActive(false);
    s->handle = {};
    // The bar is 3.6 wide and centred on its node, so x = 0 stands at value 5 and x = 1.8 at the
    // right end, value 10. A change of width or range has to move these marks too.
    for (auto [x, text] : {std::pair{0.f, "+10"}, std::pair{1.8f, "+25"}}) {
        Picture(go, std::string("Mark ") + text, {0.26f, 0.26f}, {x, 0}, Color::Hex(0xffe08a),
                SpriteShape::Circle, 7);
        Text(go, std::string("Mark Text ") + text, text, {0.6f, 0.25f}, 0.11f, {x, 0.3f},
             eng::TextAlign::Center, 7)
            ->color = Color::Hex(0xffe08a);
    }
    return s;
}

// The five-second continue countdown: a ring that empties and the seconds left in it.
CountDown* CountDownRing(GameObject* parent, Vec2 at) {
    // The ring and the seconds are separate: CountDown gets the ring image, while CountDownLabel
    // sits on the text object and gets a pointer to the CountDown.
    GameObject* go = Node(parent, "CountDown", at);
    go->AddComponent<eng::UIRect>(Vec2{1.3f, 1.3f});
    // Same size and stroke as the ring above it, so the dark track appears exactly where the ring
    // has emptied.
    Picture(go, "Track", {1.3f, 1.3f}, {}, Color::Hex(0x2a3160), SpriteShape::Circle, 5)->sprite.stroke = 0.14f;
    eng::Image* ring = Picture(go, "Outline", {1.3f, 1.3f}, {}, kOrange, SpriteShape::Circle, 6);
    ring->sprite.stroke = 0.14f;
    ring->fillMethod = eng::FillMethod::Radial360;
    // The 5 is only the text at build time.
    eng::Label* secs = Text(go, "Seconds", "5", {1.f, 0.8f}, 0.5f, {}, eng::TextAlign::Center, 7);
    secs->bold = true;
    auto* cd = go->AddComponent<CountDown>();
    cd->outLineImg = ring;
    auto* label = secs->gameObject()->AddComponent<CountDownLabel>();
    label->countDown = cd;
    return cd;
}

// The text box is 1.0 wide around x = 0.4 and left-aligned, so the number begins at -0.1, just
// right of the icon, which ends at -0.16. Longer totals grow to the right and never into the icon.
eng::Label* CoinRow(GameObject* parent, Vec2 at) {
    GameObject* row = Node(parent, "Coins", at);
    CoinIcon(row, "Coin Icon", 0.28f, {-0.3f, 0}, 6);
    eng::Label* l = Text(row, "Coin", "0", {1.0f, 0.35f}, 0.2f, {0.4f, 0}, eng::TextAlign::Left, 6);
    l->color = kCoin;
    l->bold = true;
    return l;
}

// Each half covers the same 5.625 by 10 area as the panel, at the same place, so two active halves
// would draw over each other.
GameObject* Half(GameObject* panel, const char* name) {
    GameObject* half = Node(panel, name);
    half->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    return half;
}

// Two states share one card. The offer, the countdown and the continue buttons take the same space
// as the score and the final buttons, so the groups are stored apart for UIManager to show one
// state or the other.
void BuildClassic(GameObject* panel, UIManager& ui, GameOverManager& gom) {
    GameObject* half = Half(panel, "GameOverPanelClassic");
    GameObject* card = PanelCard(half, kCard, {0, 0.1f});
    Title(card, "GAME OVER", 2.85f);
    // The guest wording is a placeholder; the label is handed over so that the greeting can be
    // rewritten with the player's name.
    gom.classicPushUpText = Caption(card, "Greeting", "Don't give up, Guest!!!", {0, 2.35f}, 0.15f);

    // The continue offer.
    GameObject* offer = Node(card, "RemoveLine");
    Text(offer, "Ask", "CONTINUE?", {4.f, 0.5f}, 0.3f, {0, 1.7f}, eng::TextAlign::Center, 6)->bold = true;
    Caption(offer, "Hint", "Clear the three lowest rows and play on", {0, 1.25f});
    // This group holds only the question and the hint. The countdown and the buttons are siblings
    // on the card, so hiding it does not hide them.
    ui.removeLine = offer;
    CountDown* cd = CountDownRing(card, {0, 0.2f});
    // Both components point at this one countdown, so what either does to it is seen by the other.
    ui.countDownClassic = cd;
    gom.classicCountDown = cd;
    GameObject* buttons = Node(card, "ContinoueGroup");
    eng::Button* coins = GameButton(buttons, "ContinueCoinsButton", "CONTINUE", {3.4f, 0.8f}, {0, -1.1f}, kGreen, 4);
    // The price hangs under the button, so it moves and hides with it.
    GameObject* price = Node(coins->gameObject(), "Price", {1.05f, 0});
    CoinIcon(price, "Coin", 0.26f, {-0.2f, 0}, 8);
    // A literal that has to match GameOverManager::kContinuePrice; a new price means changing this
    // text here and in BuildLevel.
    Text(price, "Cost", "100", {0.6f, 0.3f}, 0.17f, {0.22f, 0}, eng::TextAlign::Center, 8)->bold = true;
    // The caption moves left by 0.4 to clear the price, whose text box reaches x = 1.57 on a
    // button whose edge is at 1.7.
    if (GameObject* t = coins->gameObject()->Find("Text")) t->transform()->SetLocalPosition({-0.4f, 0, 0});
    AddLightSweep(coins);
    gom.continuePlayClassicWithCoint = coins;
    gom.continuePlayClassicWithAds =
        GameButton(buttons, "ContinueVideoButton", "WATCH A VIDEO", {3.4f, 0.7f}, {0, -2.0f}, kBlue, 4);
    ui.continoueGroup = buttons;

    // The final score.
    GameObject* score = Node(card, "ScoreGroup");
    Caption(score, "Score Caption", "SCORE", {0, 1.75f});
    eng::Label* total = Text(score, "GameScore", "0", {4.f, 0.9f}, 0.62f, {0, 1.2f}, eng::TextAlign::Center, 6);
    total->bold = true;
    total->outlineWidth = 0.03f;
    ui.gameScoreTxt = total;
    Caption(score, "Best Caption", "BEST", {-0.55f, 0.52f});
    eng::Label* best = Text(score, "Best", "0", {1.2f, 0.4f}, 0.2f, {0.35f, 0.52f}, eng::TextAlign::Left, 6);
    best->bold = true;
    // BestPointCtrl sits on the label's own object, and no reference to the label is stored in
    // either component.
    best->gameObject()->AddComponent<BestPointCtrl>();
    ui.scoreGroup = score;

    GameObject* over = Node(card, "GameOvergroup");
    gom.restarClassic = GameButton(over, "RestartButton", "PLAY AGAIN", {3.4f, 0.85f}, {0, -0.4f}, kGreen, 4);
    gom.closePanelClassic = GameButton(over, "HomeButton", "HOME", {1.6f, 0.7f}, {-0.9f, -1.4f}, kOrange, 4);
    gom.adsForFreeCoins = GameButton(over, "FreeCoinsButton", "FREE COINS", {1.6f, 0.7f}, {0.9f, -1.4f}, kPink, 4);
    // Each half adds its own coin label to this list, three in all, so a new total has to be
    // written to every entry.
    gom.coinTxtGameOver.push_back(CoinRow(over, {0, -2.5f}));
    ui.gameOvergroup = over;

    ui.gameOverPanelClassic = half;
}

// Unlike the classic half, this one has two complete screens on the card, the offer and the
// result, each with its own title and greeting. They overlap, so only one should be active at a
// time.
void BuildLevel(GameObject* panel, UIManager& ui, GameOverManager& gom) {
    GameObject* half = Half(panel, "GameOverPanelLevel");
    GameObject* card = PanelCard(half, kCard, {0, 0.1f});

    // The continue offer.
    GameObject* offer = Node(card, "CountDownScreen");
    Title(offer, "OUT OF ROOM", 2.85f, Color::Hex(0xff8a8a));
    // The numbering runs against the build order: levelPushUp2 is the greeting of the offer,
    // levelPushUp1 that of the result.
    gom.levelPushUp2 = Caption(offer, "Greeting", "Don't give up, Guest!!!", {0, 2.35f}, 0.15f);
    GameObject* remove = Node(offer, "RemoveLineLevel");
    Text(remove, "Ask", "CONTINUE?", {4.f, 0.5f}, 0.3f, {0, 1.7f}, eng::TextAlign::Center, 6)->bold = true;
    Caption(remove, "Hint", "Clear the three lowest rows and play on", {0, 1.25f});
    ui.removeLineLevel = remove;
    // Here the countdown is a child of the offer, so hiding countDownScreen takes it and the
    // buttons along, which removeLine does not do in the classic half.
    CountDown* cd = CountDownRing(offer, {0, 0.2f});
    ui.countDownLevel = cd;
    gom.levelCountDown = cd;
    eng::Button* coins = GameButton(offer, "ContinueCoinsButton", "CONTINUE", {3.4f, 0.8f}, {0, -1.1f}, kGreen, 4);
    GameObject* price = Node(coins->gameObject(), "Price", {1.05f, 0});
    CoinIcon(price, "Coin", 0.26f, {-0.2f, 0}, 8);
    Text(price, "Cost", "100", {0.6f, 0.3f}, 0.17f, {0.22f, 0}, eng::TextAlign::Center, 8)->bold = true;
    if (GameObject* t = coins->gameObject()->Find("Text")) t->transform()->SetLocalPosition({-0.4f, 0, 0});
    AddLightSweep(coins);
    gom.continuePlayLevel = coins;
    gom.continuePlayLevelAds = GameButton(offer, "ContinueVideoButton", "WATCH A VIDEO", {3.4f, 0.7f}, {0, -2.0f}, kBlue, 4);
    ui.countDownScreen = offer;

    // The result.
    GameObject* result = Node(card, "ResultScreen");
    eng::Label* title = Title(result, "CLEAR!!!", 2.85f, Color::Hex(0xffe14a));
    ui.resultText = title;
    eng::Label* level = Caption(result, "Level", "Level - 1", {0, 2.35f}, 0.17f);
    level->color = Color::White();
    level->bold = true;
    ui.currLvelTxt = level;
    // Three stars, the middle one higher and larger.
    const float xs[] = {-1.05f, 0, 1.05f}, ys[] = {1.45f, 1.62f, 1.45f}, sz[] = {0.8f, 1.0f, 0.8f};
    // Index i runs from left to right and is the same in starsResult and starsResultAnim, so entry
    // 0 of both is the left star and entry 1 the large middle one.
    for (int i = 0; i < 3; ++i) {
        eng::Image* back = Picture(result, "StarBack" + std::to_string(i + 1), {sz[i], sz[i]}, {xs[i], ys[i]},
                                   Color(0.5f, 0.5f, 0.5f, 1), SpriteShape::Star, 5);
        back->color = Color(0.5f, 0.5f, 0.5f, 1);
        ui.starsResult.push_back(back);
        // The lit star is a separate object at the same spot as the grey one, so switching it on
        // covers the grey star and switching it off uncovers it.
        GameObject* lit = Node(result, "Star" + std::to_string(i + 1), {xs[i], ys[i]});
        lit->AddComponent<eng::UIRect>(Vec2{sz[i], sz[i]});
        // The glow is 1.6 times the star, 1.6 across for the middle one and 1.28 for the sides,
        // and its order of 6 puts it between the grey star and the lit one.
        Picture(lit, "Glow", {sz[i] * 1.6f, sz[i] * 1.6f}, {}, Color(1, 0.85f, 0.2f, 0.35f), SpriteShape::Glow, 6);
        Picture(lit, "Star", {sz[i], sz[i]}, {}, Color::Hex(0xffd23f), SpriteShape::Star, 7);
        lit->SetActive(false);
        ui.starsResultAnim.push_back(lit);
    }
    gom.levelScore = Text(result, "LevelScore", "Score: 0", {4.f, 0.4f}, 0.2f, {0, 0.78f}, eng::TextAlign::Center, 6);
    gom.levelPushUp1 = Caption(result, "Greeting", "Awesome, Guest!!!", {0, 0.4f}, 0.15f);
    Caption(result, "Reward Caption", "LEVEL REWARD", {0, -0.05f}, 0.11f);
    ui.levelRewardSlide = RewardBar(result, "LevelRewardSlide", {0, -0.45f});
    eng::Button* next = GameButton(result, "NextOrRetryButton", "Next", {3.4f, 0.85f}, {0, -1.3f}, kGreen, 4);
    AddLightSweep(next);
    gom.restartNextLevel = next;
    // The same button serves as next and as retry, so UIManager keeps its image and label to
    // restyle them.
    ui.nextOrRetryImg = next->gameObject()->GetComponent<eng::Image>();
    if (GameObject* t = next->gameObject()->Find("Text")) ui.nextOrRestryTxt = t->GetComponent<eng::Label>();
    // Both sprites have the same shape; the two looks differ by the colours below.
    ui.nextSprite = eng::Sprite::Make(SpriteShape::RoundedSquare);
    ui.retrySprite = eng::Sprite::Make(SpriteShape::RoundedSquare);
    ui.nextColor = kGreen;
    ui.retryColor = kOrange;
    gom.closePanelLevel = GameButton(result, "HomeButton", "HOME", {1.6f, 0.7f}, {-0.9f, -2.25f}, Color::Hex(0x39406e), 4);
    gom.adsForFreeCoinsLevel = GameButton(result, "FreeCoinsButton", "FREE COINS", {1.6f, 0.7f}, {0.9f, -2.25f}, kPink, 4);
    gom.coinTxtGameOver.push_back(CoinRow(result, {0, -2.95f}));
    // The top three of today's board, filled once the game is online.
    GameObject* top3 = Node(result, "Top3");
    // The panel is a child of the result, so it can show only while the result screen does.
    gom.top3Panel = top3;
    // Its own box under the card, over the booster bar.
    Picture(top3, "Back", {4.7f, 1.3f}, {0, -3.92f}, Color::Hex(0x1b2150), SpriteShape::RoundedSquare, 5);
    Caption(top3, "Top3 Caption", "TODAY'S TOP 3", {0, -3.45f}, 0.11f);
    for (int i = 0; i < 3; ++i) {
        // Rows stand at -3.75, -4.05 and -4.35. With cells 0.3 high the last ends at -4.5, inside
        // the box, which ends at -4.57; a fourth row would not fit.
        const float y = -3.75f - 0.3f * i;
        const std::string n = std::to_string(i + 1);
        // The captures by reference are fine because cell is called only within the same pass of
        // the loop.
        auto cell = [&](const std::string& name, Vec2 size, float x, eng::TextAlign align, Color color) {
            eng::Label* l = Text(top3, (name + n).c_str(), "--", size, 0.14f, {x, y}, align, 6);
            l->color = color;
            return l;
        };
        // The four lists grow together, so one index addresses the rank, user, level and score of
        // the same row.
        ui.top3Rank.push_back(cell("Rank", {0.4f, 0.3f}, -1.85f, eng::TextAlign::Center, Color::Hex(0xffd23f)));
        ui.top3User.push_back(cell("User", {1.7f, 0.3f}, -0.7f, eng::TextAlign::Left, Color::White()));
        ui.top3Level.push_back(cell("Level", {1.1f, 0.3f}, 0.75f, eng::TextAlign::Center, kCaption));
        ui.top3Score.push_back(cell("Score", {0.8f, 0.3f}, 1.75f, eng::TextAlign::Right, Color::White()));
    }
    top3->SetActive(false);
    // Placed beside the top-three panel and not inside it, so the loading sign can show while that
    // panel is still hidden.
    gom.top3Loading = Caption(result, "Top3Loading", "", {0, 0}, 0.1f)->gameObject();
    ui.resultScreen = result;

    ui.gameOverPanelLevel = half;
}

// A single screen with no continue offer, so nothing is grouped for switching. The score label
// goes to GameOverManager, whereas the classic one goes to UIManager.
void Build100(GameObject* panel, UIManager& ui, GameOverManager& gom) {
    GameObject* half = Half(panel, "GameOverPanel100ball");
    GameObject* card = PanelCard(half, kCard, {0, 0.1f});
    Title(card, "100 BALLS", 2.85f, Color::Hex(0x8fd0ff));
    gom._100ballPushUpText = Caption(card, "Greeting", "Don't give up, Guest!!!", {0, 2.35f}, 0.15f);
    Caption(card, "Score Caption", "SCORE", {0, 1.75f});
    eng::Label* score = Text(card, "Score", "0", {4.f, 0.9f}, 0.62f, {0, 1.2f}, eng::TextAlign::Center, 6);
    score->bold = true;
    score->outlineWidth = 0.03f;
    gom._100ballScoreResult = score;
    Caption(card, "Reward Caption", "REWARD BAR", {0, 0.45f}, 0.11f);
    ui._100BallRewardSlider = RewardBar(card, "RewardSlider", {0, 0.05f});
    gom._100BallRestartButton = GameButton(card, "PlayAgainButton", "PLAY AGAIN", {3.4f, 0.85f}, {0, -0.9f}, kGreen, 4);
    gom.closePanel100Ball = GameButton(card, "HomeButton", "HOME", {3.4f, 0.7f}, {0, -1.85f}, kOrange, 4);
    gom.coinTxtGameOver.push_back(CoinRow(card, {0, -2.7f}));
    ui.gameOverPanel100ball = half;
}

// The celebration over the result: a burst of gold and a line of text.
void BuildCelebration(GameObject* panel, UIManager& ui) {
    GameObject* go = Node(panel, "HighScoreParticle", {0, 2.2f});
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->sortingLayer = eng::SortingLayer::Interface;
    ps->sortingOrder = 60;
    ps->burstCount = 60;
    ps->loop = true;
    // Particles live 1.4 seconds of a 1.6 second cycle, so the stars of one burst are gone before
    // the cycle repeats.
    ps->duration = 1.6f;
    ps->lifetime = 1.4f;
    ps->startSpeedMin = 1.5f;
    ps->startSpeedMax = 4.f;
    ps->startSize = 0.14f;
    ps->endSize = 0.04f;
    ps->gravity = {0, -3.f};
    ps->startColor = Color::Hex(0xffd23f);
    // Zero alpha at the end lets the stars fade out as they shrink and turn pink.
    ps->endColor = Color(1, 0.5f, 0.8f, 0);
    ps->particleShape = SpriteShape::Star;
    ps->unscaled = true;
    go->SetActive(false);
    ui.highScorePartcle = go;
}

// The panel's own notice: a message with an OK button, over everything else of the panel.
void BuildNotice(GameObject* panel, GameOverManager& gom) {
    GameObject* box = Node(panel, "Notice");
    box->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    GameObject* card = PanelCard(box, {4.3f, 2.2f}, {0, 0});
    eng::Label* text = Text(card, "Text", "", {3.8f, 1.0f}, 0.18f, {0, 0.35f}, eng::TextAlign::Center, 6);
    text->wrap = true;
    gom.noticeText = text;
    gom.noticeOk = GameButton(card, "OkButton", "OK", {1.6f, 0.6f}, {0, -0.55f}, kBlue, 4);
    gom.notice = box;
    // Lifts the notice above its siblings in the panel. The later call in BuildGameOverPanel
    // covers the whole panel, this box included.
    RaiseSorting(box, 100);
}

}  // namespace

// The canvas supplies both the scene and the parent; the returned panel belongs to that scene.
GameObject* BuildGameOverPanel(UIManager& ui, GameObject* canvas) {
    GameObject* panel = canvas->scene()->CreateObject(UIManager::kGameOverPanel, canvas);
    panel->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    auto* gom = panel->AddComponent<GameOverManager>();
    BuildClassic(panel, ui, *gom);
    BuildLevel(panel, ui, *gom);
    Build100(panel, ui, *gom);
    BuildCelebration(panel, ui);
    BuildRewardNotice(ui, panel);
    BuildNotice(panel, *gom);
    // Has to follow all the builders, as an object added later would keep its small local order.
    RaiseSorting(panel, kPanelOrder);
    // The key is the same constant that names the object.
    ui.RegisterScreen(UIManager::kGameOverPanel, panel, ScreenKind::Panel);
    return panel;
}

}  // namespace game
