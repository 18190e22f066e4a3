/*
 * Shows one praise at a time in a single label, driven by the play-state hook. isPlaying is the
 * lock: it is set when a praise is accepted and cleared when its hold ends, or by LateUpdate if
 * the tweens were cut short.
 */
#include "game/ui/text_effect_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "game/core/game_core_manager.h"
#include "game/services/audio_manager.h"

namespace game {

void TextEffectManager::Start() {
    stateId_ = GameCoreManager::OnPlayStateChange.Subscribe(
        [this](UserState s) { OnPlayStateChange(s); });
    // Comes after subscribing, so a change raised by this reset reaches the handler too.
    GameCoreManager::SetPLAYSTATE(UserState::NONE);
}

void TextEffectManager::OnDestroy() { Unsubscribe(); }

void TextEffectManager::Unsubscribe() {
    // Zero means not subscribed, so OnDestroy followed by the destructor releases the hook just
    // once.
    if (stateId_) GameCoreManager::OnPlayStateChange.Unsubscribe(stateId_);
    stateId_ = 0;
}

void TextEffectManager::Hide() {
    if (eng::Label* l = textImage.Get()) l->gameObject()->SetActive(false);
}

void TextEffectManager::OnPlayStateChange(UserState s) {
    if (s == UserState::NONE) {
        // Only hides the label: isPlaying stays set, so a praise arriving before the running pop
        // and hold finish is still dropped.
        Hide();
        return;
    }
    if (isPlaying) return;
    isPlaying = true;
    eng::Label* label = textImage.Get();
    if (!label) return;  // silent from now on

    const int index = static_cast<int>(GameCoreManager::PLAYSTATE());
    if (index >= 0 && index < static_cast<int>(textEff.size())) {
        label->text = textEff[static_cast<std::size_t>(index)].text;
        label->color = textEff[static_cast<std::size_t>(index)].color;
    } else {
        eng::Log::Line("No praise picture for state " + std::to_string(index));
    }
    AudioManager::PlayTextEffectSound(index);

    eng::Transform* t = label->transform();
    t->SetLocalScale(2.f);
    label->gameObject()->SetActive(true);
    eng::ObjectRef self(gameObject());
    // By default the praise lasts 0.15 + 0.5 = 0.65 s at normal speed. Slowed time stretches the
    // pop but not the hold. Both callbacks check the object first, as it may be gone when they
    // run.
    pop_ = eng::Tweens::Scale(t, 1.f, timeAnim).OnComplete([this, self] {
        if (!self.Get()) return;
        hold_ = eng::Tweens::DelayedCall(
            timeToShow,
            [this, self] {
                if (!self.Get()) return;
                Hide();
                isPlaying = false;
            },
            /*unscaled=*/true);
    });
}

void TextEffectManager::LateUpdate() {
    if (GameCoreManager::GAMESTATE() == GameState::GAMEOVER) Hide();
    // Game over kills every tween and delayed call; a praise cut short that way must not keep
    // the next ones out for the rest of the run.
    if (isPlaying && textImage && !pop_.IsActive() && !hold_.IsActive()) {
        // The hold starts inside the pop's completion, so an undisturbed praise has one of the two
        // active until it ends; neither active means it was cut.
        Hide();
        isPlaying = false;
    }
}

}  // namespace game
