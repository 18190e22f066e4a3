/*
 * Runs the settings panel: Start ties each button that is set to its action, and Open and Close
 * slide the panel in and out. The sound caption is not changed by the click itself but by the
 * audio manager's change hook, so it also follows a change made elsewhere. Click subscriptions are
 * given back in OnDestroy, the sound one in the destructor.
 */
#include "game/ui/setting_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/services/audio_manager.h"
#include "game/services/links.h"
#include "game/ui/menu_toast.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

void SettingManager::Start() {
    // Keeps the button next to its hook id, since both are needed to unsubscribe; a button that is
    // not set is skipped.
    auto bind = [this](eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* btn = b.Get()) clicks_.push_back({b, btn->onClick.Subscribe(std::move(fn))});
    };
    bind(registerButton, [this] {
        if (registerAnim) {
            // The form has to be on before its slide starts.
            registerAnim->gameObject()->SetActive(true);
            registerAnim->DoShow();
            return;
        }
        eng::Log::Line("Registration form: comes with the online account; nothing to open yet");
        if (toast) toast->Show("Accounts come with the online update - soon!");
    });
    // Stage 0 means sound on: 0 becomes 1, and any other stage goes back to 0.
    bind(soundButton, [] { AudioManager::SetSoundStage(AudioManager::SoundStage() == 0 ? 1 : 0); });
    bind(policyButton, [] { Links::Open(Links::PolicyPage()); });
    bind(mailButton, [this] {
        if (sendEmail) sendEmail();
    });
    bind(backButton, [this] { Close(); });
    soundSub_ = AudioManager::OnSoundStageChange.Subscribe([this] { SoundSetting(); });
    // The hook reports changes only, so the caption is set once by hand for the current stage.
    SoundSetting();
}

void SettingManager::OnDestroy() {
    for (auto& [b, id] : clicks_)
        if (eng::Button* btn = b.Get()) btn->onClick.Unsubscribe(id);
    clicks_.clear();
}

// The hook is static and outlives the panel, and its callback holds this; left subscribed, it
// would call into a destroyed object.
SettingManager::~SettingManager() { AudioManager::OnSoundStageChange.Unsubscribe(soundSub_); }

void SettingManager::SoundSetting() {
    if (!soundTxt) return;
    const bool off = AudioManager::SoundStage() != 0;
    soundTxt->text = off ? "SOUND OFF" : "SOUND ON";
    soundTxt->color = off ? eng::Color(0.5f, 0.5f, 0.5f, 1) : eng::Color::White();
}

void SettingManager::Open() {
    gameObject()->SetActive(true);
    if (anim) anim->DoShow();
}

void SettingManager::Close() {
    // The callback runs after the slide and needs just the object, so it captures that and not
    // this. Without an animation the panel goes off at once.
    eng::GameObject* self = gameObject();
    if (anim)
        anim->DoHide([self] { self->SetActive(false); });
    else
        self->SetActive(false);
}

}  // namespace game
