/*
 * Shows the bonus a player can take and leads on to what follows. SetReward fills in the amount,
 * holds back the refusal button for a while and pops the notice up. OnClaim pays and then chooses
 * between the rate prompt and the level result, while OnNoThanks goes to the result without
 * paying.
 */
#include "game/ui/reward_notice.h"

#include <string>

#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"

namespace game {

void RewardNotice::Start() {
    auto wire = [this](const eng::Ref<eng::Button>& ref, void (RewardNotice::*fn)()) {
        eng::Button* b = ref.Get();
        if (!b) return;
        eng::HookId id = b->onClick.Subscribe([this, fn] { (this->*fn)(); });
        buttonSubs_.push_back([ref, id] {
            if (eng::Button* alive = ref.Get()) alive->onClick.Unsubscribe(id);
        });
    };
    wire(claimButon, &RewardNotice::OnClaim);
    wire(noThanksButton, &RewardNotice::OnNoThanks);
    // The back button counts as a refusal, but SetReward does not hold it back.
    wire(backButton, &RewardNotice::OnNoThanks);
    // The object hides itself once its buttons are connected.
    gameObject()->SetActive(false);
}

void RewardNotice::OnDestroy() {
    for (auto& off : buttonSubs_) off();
    buttonSubs_.clear();
}

void RewardNotice::SetReward(int amount) {
    amount_ = amount;
    if (eng::TextRenderer* t = rewardAmount.Get()) t->text = "+" + std::to_string(amount);
    if (eng::Button* b = noThanksButton.Get()) {
        // The button is locked for kHoldBack in unscaled time, so the delay also ends while the
        // game's time is stopped.
        b->interactable = false;
        eng::Ref<eng::Button> ref(b);
        eng::Tweens::DelayedCall(
            kHoldBack, [ref] {
                if (eng::Button* alive = ref.Get()) alive->interactable = true;
            },
            /*unscaled=*/true);
    }
    eng::Transform* t = transform();
    t->SetLocalScale({0, 0, 1});
    // Grows the notice from 0 to full size in 0.15 seconds, starting from the zero scale set just
    // above.
    eng::Tweens::Float(gameObject(), 0, 1, 0.15f, [t](float v) { t->SetLocalScale({v, v, 1}); });
}

void RewardNotice::OnClaim() {
    // The sum paid follows the pending ad reward, 25 or 10, and not the amount given to SetReward,
    // so callers have to keep the two in step.
    const int bonus = AdsManager::PendingReward() == RewardType::Bonus25Star ? 25 : 10;
    const int mode = GameCoreManager::playeMode;
    // Modes 1 and 2 are paid; in any other mode the claim just closes the notice and sends the
    // update.
    if (mode == 1 || mode == 2) GameStatistic::SetCoin(GameStatistic::CurrentCoin() + bonus);
    if (mode == 1) {
        // In mode 1 the result is shown if the prompt has been offered before or no showRate
        // callback is set.
        if (eng::Prefs::GetInt("hasRate") != 0 || !showRate) {
            if (UIManager* ui = UIManager::instance) {
                ui->Test();
                ui->SetLevelGameOVerResult();
            }
        } else {
            // Marked before the prompt opens, so it is offered once whatever the player answers
            // there.
            eng::Prefs::SetInt("hasRate", 1);
            showRate();
        }
    }
    gameObject()->SetActive(false);
    BackendManager::ActionUpdateDataToServer.Invoke();
}

void RewardNotice::OnNoThanks() {
    if (UIManager::instance) UIManager::instance->SetLevelGameOVerResult();
    // The slide-out may end after this object is gone, so the callback checks a reference instead
    // of using `this`.
    eng::ObjectRef self(gameObject());
    auto off = [self] {
        if (eng::GameObject* go = self.Get()) go->SetActive(false);
    };
    if (auto* anim = GetComponent<UIAnimationFlyIn>()) anim->DoHide(off);
    else off();
}

}  // namespace game
