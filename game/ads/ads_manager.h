// AdsManager: the first ad network (ad units: a banner, an interstitial and a rewarded ad), the
// pending reward and the reward dispatch that turns a watched video into a continue, coins or an
// unlocked ball skin. Callers write `reward` (and BallId for a skin) before asking
// VideoAdsInitialize for a video; whichever network reports the video watched, the dispatch pays.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ad_unit_network.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "game/ads/reward_type.h"

namespace game {

class AdsManager : public eng::Component {
public:
    static inline AdsManager* instance = nullptr;
    // The ball skin an AdsToUnlockBall video unlocks (written by the shop).
    static inline int BallId = 0;

    // The pending reward: written by the callers before each video, never cleared here.
    RewardType reward = RewardType::ContinuePlayClassic;

    std::shared_ptr<eng::AdUnit> bannerView, interstitial, rewardAds;
    // Ad-unit ids, from the settings "ads.bannerId", "ads.interstitialId", "ads.rewardedId".
    std::string androidBannerAdId, androidInterAdId, androidRewardAdId;

    // The text the game-over panel shows when no video is loaded.
    static constexpr const char* kNoAds = "Unfortunately, there are no ads available!!!";
    // The notice of a rewarded ad that failed to load or to show.
    static constexpr const char* kNoAdsAvailble = "No Ads Availble";

    // Writes the pending reward (nothing without an instance).
    static void SetReward(RewardType type);
    static RewardType PendingReward();

    bool IsRewardAdsLoaded() const;
    void ShowBanner();
    void HideBanner();
    void ShowInter();
    void ShowReward();
    void GrantPendingReward();

    // The first network's reports.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(double amount, const std::string& type);
    void HandleRewardedAdClosed();

    eng::AdUnitNetwork* network() const { return network_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializationComplete();
    void CreateInterstitial();
    void CreateRewarded();

    std::unique_ptr<eng::AdUnitNetwork> network_;
    bool rewardEarned_ = false;  // the current rewarded ad has paid
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subscriptions_;
};

}  // namespace game
