// VideoAdsInitialize: the second ad network (named placements). Every rewarded video and every
// interstitial of the game's flows is shown here; a rewarded video watched to its end runs
// AdsManager's reward dispatch. Its banner is shown when a game mode starts, as soon as the
// network has initialised.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/placement_ad_network.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace game {

class VideoAdsInitialize : public eng::Component, public eng::PlacementListener {
public:
    static inline VideoAdsInitialize* instance = nullptr;

    std::string gameId;  // the setting "ads.gameId"
    bool testMode = false;
    std::string myPlacementId = "rewardedVideo";
    std::string placementId = "Banner";

    // Shows the rewarded video when it is ready; false (with a log line) otherwise.
    bool ShowRewardedVideo();
    // Shows the default interstitial placement when it is ready; false (with a log line) otherwise.
    bool ShowInterstitialAd();
    // Starts the banner routine: shows the banner as soon as the network has initialised.
    void ShowBanner();
    void HideBanner();

    void OnPlacementReady(const std::string& placement) override;
    void OnPlacementError(const std::string& message) override;
    void OnPlacementStart(const std::string& placement) override;
    void OnPlacementFinish(const std::string& placement, eng::PlacementResult result) override;

    eng::PlacementAdNetwork* network() const { return network_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine BannerRoutine();
    std::unique_ptr<eng::PlacementAdNetwork> network_;
};

}  // namespace game
