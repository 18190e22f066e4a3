/*
 * Drives the placement network: Awake creates it, Start registers this object as listener and
 * initialises it, and the show methods start ads by placement name. Results return through
 * OnPlacementFinish, which hands a finished rewarded video to AdsManager for payment.
 */
#include "game/ads/video_ads_initialize.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/static_reset.h"
#include "engine/time/routine.h"
#include "game/ads/ads_manager.h"

namespace game {

ENG_STATIC_RESET({ VideoAdsInitialize::instance = nullptr; });

void VideoAdsInitialize::Awake() {
    instance = this;
    gameId = eng::Settings::GetString("ads.gameId", "rowbreaker-game");
    network_ = eng::PlacementAdNetwork::CreateSimulated(eng::AdSimulation::FromSettings(), "placements");
}

void VideoAdsInitialize::Start() {
    // Registered before Initialize, so no report made during initialisation is missed.
    network_->AddListener(this);
    network_->Initialize(gameId, testMode);
}

void VideoAdsInitialize::OnDestroy() {
    // The network was given a plain pointer to this object, so it is withdrawn before the object
    // goes.
    if (network_) network_->RemoveListener(this);
    network_.reset();
    if (instance == this) instance = nullptr;
}

// True means only that the video was started; whether it pays is decided in OnPlacementFinish.
bool VideoAdsInitialize::ShowRewardedVideo() {
    if (!network_->IsReady(myPlacementId)) {
        eng::Log::Line("Rewarded video is not ready at the moment! Please try again later!");
        return false;
    }
    network_->Show(myPlacementId);
    return true;
}

bool VideoAdsInitialize::ShowInterstitialAd() {
    const std::string placement = eng::PlacementAdNetwork::kDefaultInterstitial;
    if (!network_->IsReady(placement)) {
        eng::Log::Line("Interstitial ad not ready at the moment! Please try again later!");
        return false;
    }
    network_->Show(placement);
    return true;
}

void VideoAdsInitialize::ShowBanner() { StartCoroutine(BannerRoutine()); }

// Tests before waiting, so an initialised network shows its banner without delay; otherwise it may
// follow initialisation by about half a second.
eng::Routine VideoAdsInitialize::BannerRoutine() {
    // Polls until the network has initialised, however long that takes.
    while (!network_->initialized()) co_await eng::WaitForSecondsRealtime(0.5f);
    network_->SetBannerPosition(eng::BannerPosition::BottomCenter);
    network_->ShowBanner(placementId);
}

void VideoAdsInitialize::HideBanner() { network_->HideBanner(); }

// Readiness is asked for with IsReady at the moment of showing, so this report needs no handling.
void VideoAdsInitialize::OnPlacementReady(const std::string&) {}

void VideoAdsInitialize::OnPlacementError(const std::string&) {}

void VideoAdsInitialize::OnPlacementStart(const std::string&) {}

void VideoAdsInitialize::OnPlacementFinish(const std::string& placement, eng::PlacementResult result) {
    // A result that is neither Failed nor Finished pays nothing, and neither does a finished
    // interstitial, whose placement differs from myPlacementId.
    if (result == eng::PlacementResult::Failed) {
        eng::Log::Warn("The ad did not finish due to an error.");
    } else if (result == eng::PlacementResult::Finished && placement == myPlacementId) {
        if (AdsManager::instance) AdsManager::instance->GrantPendingReward();
    }
}

}  // namespace game
