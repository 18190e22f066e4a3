// RewardManager: the daily reward panel. Once per calendar day it offers 100 coins, claimed with
// one button. A guest's claim is kept in the store under a key made of the local date; a
// second claim the same day is refused, and the next day the panel is offered again.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class ParticleSystem;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;

class RewardManager : public eng::Component {
public:
    static inline RewardManager* instance = nullptr;
    static constexpr int kDailyCoins = 100;
    // Raised after a claim has paid.
    static inline eng::Hook<> OnDailyRewardClaimed;

    eng::ObjectRef rewardPanel;           // the panel (a UIAnimationFlyIn); first child = body
    UIAnimationFlyIn* rewardAnim = nullptr;
    eng::ObjectRef money;                 // the coin picture that pops up with the panel
    eng::Ref<eng::ParticleSystem> rewardParticle;
    eng::Ref<eng::Button> claimButton;
    eng::Ref<eng::Button> closeButton;  // "later": hides the panel, the reward stays due

    // The store key of today's guest claim: "DailyReward " + the local date at midnight.
    static std::string TodayKey();
    // Whether today's reward is still due.
    static bool IsDue();

    // Shows the panel when today's reward is due, else keeps it off.
    void Init();
    // Hides the panel and the coin picture.
    void DoNoThing();
    // The claim button: pays once per day.
    void Claim();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~RewardManager() override;

private:
    eng::HookId claimSub_ = 0, closeSub_ = 0;
    bool claiming_ = false;
};

}  // namespace game
