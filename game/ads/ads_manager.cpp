#include "game/ads/ads_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"

namespace game {

ENG_STATIC_RESET({ AdsManager::reward = RewardType::None; });

bool AdsManager::IsRewardAdsLoaded() { return backend && backend->IsRewardAdsLoaded(); }

bool AdsManager::ShowRewardedVideo() {
    if (!IsRewardAdsLoaded()) {
        eng::Log::Line("no rewarded video loaded");
        return false;
    }
    backend->ShowRewardedVideo();
    return true;
}

void AdsManager::ShowInterstitialAd() {
    if (backend) backend->ShowInterstitialAd();
    else eng::Log::Line("interstitial skipped: no ad network");
}

}  // namespace game
