/*
 * Builds the whole pause panel in code: first the card with its pictures and buttons, then the
 * components on the panel object, whose fields are pointed at those pieces. PauseManager gets the
 * buttons and the sound display, UIAnimationFlyIn gets the card to move, and LookSettingsToggles
 * gets the two switches. Sorting is raised once everything exists, and the panel is registered and
 * left inactive.
 */
#include "game/ui/pause_panel.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/core/main_game_manager.h"
#include "game/ui/fps_counter.h"
#include "game/ui/look_settings_toggles.h"
#include "game/ui/pause_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::SpriteShape;
using eng::Vec2;
using namespace ui_style;

// Panels draw above the in-game screen.
constexpr int kPanelOrder = 100;

namespace {
// A compact switch with its caption, drawn over the card.
eng::Toggle* LookToggle(GameObject* card, const char* name, const char* text, Vec2 at) {
    // The parts the factory made are found by their child names, so a renamed part would silently
    // keep its factory look.
    eng::Toggle* t = eng::UIFactory::MakeToggle(card, name, text, {1.65f, 0.34f}, at);
    GameObject* go = t->gameObject();
    // The toggle's own image is at 4, the box at 5 and the check mark and caption at 6, so that
    // each stays visible over the one behind it.
    if (auto* img = go->GetComponent<eng::Image>()) img->sortingOrder = 4;
    if (GameObject* bg = go->Find("Background")) {
        auto* box = bg->GetComponent<eng::Image>();
        box->sortingOrder = 5;
        box->color = Color::Hex(0x39406e);  // the empty box shows on the card
    }
    if (GameObject* check = go->Find("Background/Checkmark")) check->GetComponent<eng::Image>()->sortingOrder = 6;
    if (GameObject* label = go->Find("Label")) {
        auto* l = label->GetComponent<eng::Label>();
        l->sortingOrder = 6;
        l->fontSize = 0.14f;
        l->color = kCaption;
    }
    return t;
}
}  // namespace

// Returns the panel switched off. `controls` may be null; then no pause animation is handed over.
GameObject* BuildPausePanel(UIManager& ui, GameObject* canvas, MainGameManager* controls) {
    GameObject* panel = canvas->scene()->CreateObject(UIManager::kPauseMenu, canvas);
    panel->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    // The card is a child of its own because the fly-in is given this transform as the part to
    // move, apart from the panel that holds the components.
    GameObject* card = PanelCard(panel, {4.5f, 6.1f}, {0, 0.2f});

    Text(card, "Title", "PAUSED", {4.f, 0.7f}, 0.42f, {0, 2.5f}, eng::TextAlign::Center, 4)->bold = true;
    Picture(card, "Rule", {3.4f, 0.025f}, {0, 2.08f}, Color(1, 1, 1, 0.15f), SpriteShape::Rect, 3);

    eng::Button* resume = GameButton(card, "ContinueButton", "RESUME", {3.4f, 0.8f}, {0, 1.45f}, kGreen, 4);
    eng::Button* retry = GameButton(card, "RetryButton", "RETRY", {1.6f, 0.7f}, {-0.9f, 0.5f}, kBlue, 4);
    eng::Button* home = GameButton(card, "HomeButton", "HOME", {1.6f, 0.7f}, {0.9f, 0.5f}, kOrange, 4);

    // The sound switch: a speaker and its caption.
    eng::Button* sound = GameButton(card, "SoundButton", "", {3.4f, 0.7f}, {0, -0.4f}, Color::Hex(0x2a3470), 4);
    GameObject* soundGo = sound->gameObject();
    // The speaker is put together from three shapes that touch. The box is 0.12 wide around -1.35
    // and ends at -1.29, where the cones, 0.14 wide around -1.22, begin. The cones are 0.16 high
    // around 0.08 and -0.08, so they meet at y 0.
    Picture(soundGo, "Speaker", {0.12f, 0.16f}, {-1.35f, 0}, Color::White(), SpriteShape::Rect, 7);
    Picture(soundGo, "ConeUp", {0.14f, 0.16f}, {-1.22f, 0.08f}, Color::White(), SpriteShape::TriangleBR, 7);
    Picture(soundGo, "ConeDown", {0.14f, 0.16f}, {-1.22f, -0.08f}, Color::White(), SpriteShape::TriangleTR, 7);
    eng::Image* waves = Picture(soundGo, "Waves", {0.3f, 0.3f}, {-1.0f, 0}, Color::White(), SpriteShape::Circle, 7);
    // The button was made with an empty caption; its text is set here and moved 0.3 to the right
    // to make room for the speaker. SoundSetting later rewrites the text to match the stage.
    if (GameObject* t = soundGo->Find("Text"))
        if (auto* l = t->GetComponent<eng::Label>()) {
            l->text = "SOUND ON";
            t->transform()->SetLocalPosition({0.3f, 0, 0});
        }

    eng::Button* fps = GameButton(card, "FpsButton", "FPS", {1.1f, 0.5f}, {-1.15f, -1.22f}, Color::Hex(0x39406e), 4);
    eng::Label* fpsTxt = Text(card, "FpsCounter", "FPS --", {1.8f, 0.45f}, 0.18f, {0.6f, -1.22f},
                              eng::TextAlign::Left, 5);
    fpsTxt->color = kCaption;
    // The counter sits on the label's own object, which is the one PauseManager hides in Start and
    // switches with the FPS button.
    fpsTxt->gameObject()->AddComponent<FpsCounter>();

    eng::Button* award = GameButton(card, "ReceiveAwardButton", "LOG IN FOR AN AWARD", {3.4f, 0.6f},
                                    {0, -2.52f}, kPink, 4);

    // The look settings: two switches between the frame-rate row and the award.
    auto* looks = panel->AddComponent<LookSettingsToggles>();
    // Each switch is 1.65 wide, so centres at -0.875 and 0.875 give spans of -1.7 to -0.05 and
    // 0.05 to 1.7, with a gap of 0.1. Their height of 0.34 around -1.9 fits between the FPS
    // button's lower edge at -1.47 and the award's top at -2.22.
    looks->colorBlindToggle = LookToggle(card, "ColorBlindToggle", "COLOUR-BLIND", {-0.875f, -1.9f});
    looks->reducedMotionToggle = LookToggle(card, "ReducedMotionToggle", "LESS MOTION", {0.875f, -1.9f});

    // Has to be on the same object as PauseManager, which finds it with GetComponent when
    // resuming; without it the panel would close at once, with no slide.
    auto* anim = panel->AddComponent<UIAnimationFlyIn>();
    anim->mainChild = card->transform();
    auto* pm = panel->AddComponent<PauseManager>();
    pm->soundBtn = sound;
    pm->homeBtn = home;
    pm->retryBtn = retry;
    pm->continueBtn = resume;
    pm->fpsCounterBtn = fps;
    pm->fpsCounter = fpsTxt->gameObject();
    if (GameObject* t = soundGo->Find("Text")) pm->soundTxt = t->GetComponent<eng::Label>();
    // Of the speaker's pieces, the waves picture alone changes with the sound: SoundSetting swaps
    // its sprite and tint, and the other three stay white.
    pm->soundImg = waves;
    pm->soundOn = eng::Sprite::Make(SpriteShape::Circle, Color::White(), "soundOn", 0.22f);
    pm->soundOff = eng::Sprite::Make(SpriteShape::Circle, Color::White(), "soundOff", 0.0f);
    // This must be the object that carries the button, since PauseManager takes the button from it
    // as well as hiding it.
    pm->reciverAwrd = award->gameObject();

    // Comes after all the pictures and components, whose orders above are relative to the panel.
    RaiseSorting(panel, kPanelOrder);
    if (controls) controls->pauseAnim = anim;
    ui.RegisterScreen(UIManager::kPauseMenu, panel, ScreenKind::Panel);
    panel->SetActive(false);
    return panel;
}

}  // namespace game
