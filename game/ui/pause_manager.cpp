/*
 * Connects the pause panel's buttons to their handlers once, in Start, and keeps a closure for
 * each subscription that undoes it. Button subscriptions and the one on the static sound hook are
 * in separate lists, because the static one must also be dropped by the destructor. The handlers
 * hide the panel and pass control to UIManager or GameCoreManager, while resuming waits for the
 * slide-out before play goes on.
 */
#include "game/ui/pause_manager.h"

#include "engine/input/input.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/game_core_manager.h"
#include "game/online/backend_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
const eng::Color kOffGrey(0.5f, 0.5f, 0.5f, 1);
}

void PauseManager::Start() {
    // The hook is static and the callback holds `this`, so the matching closure in staticSubs_ has
    // to run before this object is gone. The direct call after it draws the present state, which
    // no change has announced yet.
    eng::HookId id = AudioManager::OnSoundStageChange.Subscribe([this] { SoundSetting(); });
    staticSubs_.push_back([id] { AudioManager::OnSoundStageChange.Unsubscribe(id); });
    SoundSetting();
    // Connects one button and skips an unset one. The closure looks the button up again when it
    // runs, since the button may be destroyed before the panel.
    auto wire = [this](const eng::Ref<eng::Button>& ref, void (PauseManager::*fn)()) {
        eng::Button* b = ref.Get();
        if (!b) return;
        eng::HookId hid = b->onClick.Subscribe([this, fn] { (this->*fn)(); });
        buttonSubs_.push_back([ref, hid] {
            if (eng::Button* alive = ref.Get()) alive->onClick.Unsubscribe(hid);
        });
    };
    wire(soundBtn, &PauseManager::OnSound);
    wire(homeBtn, &PauseManager::OnHome);
    wire(retryBtn, &PauseManager::OnRetry);
    wire(continueBtn, &PauseManager::OnContinue);
    wire(fpsCounterBtn, &PauseManager::OnFpsCounter);
    if (eng::GameObject* award = reciverAwrd.Get()) {
        award->SetActive(!BackendManager::isLogedIn);
        wire(award->GetComponent<eng::Button>(), &PauseManager::OnReceiveAward);
    }
    if (eng::GameObject* fps = fpsCounter.Get()) fps->SetActive(false);
}

void PauseManager::OnEnable() {
    openedFrame_ = eng::Time::frameCount();
    // The invitation to log in goes once the player has.
    if (BackendManager::isLogedIn)
        if (eng::GameObject* award = reciverAwrd.Get()) award->SetActive(false);
}

void PauseManager::Update() {
    // Escape closes the panel (not on the frame whose Escape opened it).
    if (GameCoreManager::GAMESTATE() == GameState::PAUSE && eng::Time::frameCount() != openedFrame_ &&
        eng::Input::GetKeyDown(eng::Key::Escape))
        OnContinue();
}

void PauseManager::Unsubscribe() {
    for (auto& off : staticSubs_) off();
    staticSubs_.clear();
}

void PauseManager::OnDestroy() {
    for (auto& off : buttonSubs_) off();
    buttonSubs_.clear();
    Unsubscribe();
}

// Covers the static hook alone; after OnDestroy the list is already empty and this does nothing.
PauseManager::~PauseManager() { Unsubscribe(); }

void PauseManager::SoundSetting() {
    // Stage 0 is sound on; any other value is displayed as off.
    bool off = AudioManager::SoundStage() != 0;
    eng::Color c = off ? kOffGrey : eng::Color::White();
    if (eng::TextRenderer* t = soundTxt.Get()) {
        t->text = off ? "SOUND OFF" : "SOUND ON";
        t->color = c;
    }
    if (eng::Image* img = soundImg.Get()) {
        img->sprite = off ? soundOff : soundOn;
        img->color = c;
    }
}

void PauseManager::OnSound() {
    int stage = AudioManager::SoundStage();
    // Switches between 0 and 1 and leaves any other stage as it is. The display is not touched
    // here: it is redrawn by SoundSetting through the hook subscribed in Start.
    if (stage == 0) AudioManager::SetSoundStage(1);
    else if (stage == 1) AudioManager::SetSoundStage(0);
}

void PauseManager::OnHome() {
    if (UIManager::instance) UIManager::instance->MainMenuCallBack();
    gameObject()->SetActive(false);
}

void PauseManager::OnRetry() {
    gameObject()->SetActive(false);
    if (GameCoreManager::instance) GameCoreManager::instance->RestartEvent();
}

void PauseManager::OnContinue() {
    // Time is set running before the slide-out begins, but the game state stays PAUSE until `done`
    // runs.
    eng::Time::SetTimeScale(1);
    // The callback may run later, so it holds a checked reference to the panel's object instead of
    // `this`.
    eng::ObjectRef self(gameObject());
    auto done = [self] {
        if (eng::GameObject* go = self.Get()) go->SetActive(false);
        // Goes to PLAY only from PAUSE, so a state set during the slide-out is not overwritten.
        if (GameCoreManager::GAMESTATE() == GameState::PAUSE) GameCoreManager::SetGAMESTATE(GameState::PLAY);
    };
    if (auto* anim = GetComponent<UIAnimationFlyIn>()) anim->DoHide(done);
    else done();
}

void PauseManager::OnReceiveAward() {
    if (UIManager::instance) UIManager::instance->MainMenuCallBack();
    gameObject()->SetActive(false);
    if (UIAnimationFlyIn* login = loginAnim.Get()) {
        // The form is switched on before its show animation is started on it.
        login->gameObject()->SetActive(true);
        login->DoShow();
    }
}

void PauseManager::OnFpsCounter() {
    if (eng::GameObject* fps = fpsCounter.Get()) fps->SetActive(!fps->activeInHierarchy());
}

}  // namespace game
