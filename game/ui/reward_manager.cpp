/*
 * Offers the daily reward and pays it. Init asks IsDue and shows or hides the panel; Claim asks
 * again, closes the day for a guest and pays once the panel has slid out. Guests are tracked by a
 * dated key in the store, logged-in players by values in BackendManager. The claiming_ flag guards
 * the time between the press and the payment.
 */
#include "game/ui/reward_manager.h"

#include <cstdio>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

void RewardManager::Awake() { instance = this; }

void RewardManager::Start() {
    if (eng::Button* b = claimButton.Get()) claimSub_ = b->onClick.Subscribe([this] { Claim(); });
    if (eng::Button* b = closeButton.Get()) closeSub_ = b->onClick.Subscribe([this] { DoNoThing(); });
}

void RewardManager::OnDestroy() {
    if (eng::Button* b = claimButton.Get()) b->onClick.Unsubscribe(claimSub_);
    if (eng::Button* b = closeButton.Get()) b->onClick.Unsubscribe(closeSub_);
    claimSub_ = closeSub_ = 0;
}

RewardManager::~RewardManager() {
    // Clears the pointer only if it is still this object's, so a newer manager that has taken over
    // in Awake is kept.
    if (instance == this) instance = nullptr;
}

std::string RewardManager::TodayKey() {
    eng::LocalDateTime now = eng::Clock::Now();
    char buf[48];
    // Zero padding gives each day exactly one spelling: month 3, day 5 becomes "03/05". With a
    // four-digit year the key is 31 characters and fits the buffer. A changed format would make a
    // guest's earlier claim unreadable.
    std::snprintf(buf, sizeof buf, "DailyReward %02d/%02d/%04d 00:00:00", now.month, now.day, now.year);
    return buf;
}

// For a logged-in player both backend values must be 0, and with no BackendManager instance the
// answer is no.
bool RewardManager::IsDue() {
    // A logged-in player's day flag comes with the login record; a guest's is the day's mark.
    if (BackendManager::isLogedIn)
        return BackendManager::instance && BackendManager::instance->sesionData.data.user.daily_gift == 0 &&
               BackendManager::dailyReward == 0;
    return eng::Prefs::GetInt(TodayKey()) == 0;
}

void RewardManager::Init() {
    // Undoes the zero scale that a claim or DoNoThing left on the coin picture; otherwise it would
    // be active but invisible at the next offer.
    if (eng::GameObject* m = money.Get()) m->transform()->SetLocalScale({1, 1, 1});
    const bool due = IsDue();
    eng::GameObject* panel = rewardPanel.Get();
    if (panel) panel->SetActive(due);
    if (eng::GameObject* m = money.Get()) m->SetActive(due);
    if (!due) {
        eng::Log::Line("Daily reward already claimed today");
        return;
    }
    // The flag stays set after a claim, so each new offer has to clear it or the next day's claim
    // would be refused.
    claiming_ = false;
    if (rewardAnim) rewardAnim->DoShow();
    if (panel && panel->transform()->childCount() > 0) {
        eng::Transform* body = panel->transform()->GetChild(0);
        body->SetLocalScale({0, 0, 1});
        eng::Tweens::Scale(body, 1.f, 0.5f).SetEase(eng::Ease::InBounce);
    }
}

void RewardManager::DoNoThing() {
    if (eng::GameObject* m = money.Get()) m->transform()->SetLocalScale({0, 0, 0});
    if (eng::GameObject* panel = rewardPanel.Get()) panel->SetActive(false);
}

void RewardManager::Claim() {
    // The day is asked for again at the press, because the panel may have been open for some time
    // since Init.
    if (claiming_ || !IsDue()) {
        eng::Log::Line("Daily reward already claimed today");
        return;
    }
    // Needed above all for logged-in players, for whom no store key is written here.
    claiming_ = true;
    // The day is marked at once, so nothing can pay twice while the panel slides out.
    const std::string key = TodayKey();
    if (!BackendManager::isLogedIn) eng::Prefs::SetInt(key, 1);
    // Does the paying, after the slide-out or at once when there is no animation.
    auto paid = [this] {
        float life = 1.f;
        if (eng::ParticleSystem* p = rewardParticle.Get()) {
            p->gameObject()->SetActive(true);
            p->Play();
            life = p->duration;
        }
        AudioManager::PlayLoop(AudioManager::instance ? AudioManager::instance->claimRewardSound : nullptr);
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() + kDailyCoins);
        eng::Log::Line("Daily reward claimed: +" + std::to_string(kDailyCoins));
        // The delayed calls carry a copy of this reference and not `this`, so they do not depend
        // on the manager being there when they run.
        eng::ObjectRef coin = money;
        // With a particle duration of 1 second the sound loop stops at 1.0, the coin starts to
        // shrink at 1.5 and is gone at 1.75. Without particles the same 1 second is used.
        eng::Tweens::DelayedCall(life, [coin] {
            AudioManager::StopLoop();
            eng::Tweens::DelayedCall(0.5f, [coin] {
                if (eng::GameObject* m = coin.Get()) eng::Tweens::Scale(m->transform(), 0.f, 0.25f);
            }, true);
        }, true);
        // The coins are added before this point, so handlers of the update read the new total.
        if (BackendManager::isLogedIn) {
            if (BackendManager::dailyReward == 0) BackendManager::ActionOnReciverDailyReward.Invoke();
            BackendManager::ActionUpdateDataToServer.Invoke();
        }
        if (eng::GameObject* panel = rewardPanel.Get()) panel->SetActive(false);
        OnDailyRewardClaimed.Invoke();
    };
    if (rewardAnim)
        rewardAnim->DoHide(paid);
    else
        paid();
}

}  // namespace game
