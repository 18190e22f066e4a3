/*
 * Runs the ad-unit network and pays out rewards for both ad networks. Start initialises the
 * network, and only its completion callback creates the banner, interstitial and rewarded units;
 * closing either full-screen ad creates and loads its successor. Callers leave the wanted reward
 * in one field, which GrantPendingReward reads and does not clear, so it must be written before
 * each video. The game-mode hooks show the banner of VideoAdsInitialize, not the one held here.
 */
#include "game/ads/ads_manager.h"

#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/ads/video_ads_initialize.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/online/sl_manager.h"
#include "game/shop/shop_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

ENG_STATIC_RESET({
    AdsManager::instance = nullptr;
    AdsManager::BallId = 0;
});

namespace {

// A number as the log prints it: 1, 2.5.
std::string Decimal(double v) {
    // A stream's default format drops trailing zeros, where std::to_string would print 1 as
    // 1.000000.
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

void AdsManager::SetReward(RewardType type) {
    if (instance) instance->reward = type;
}

// Without an instance the answer is None, the same value that means nothing is to be paid.
RewardType AdsManager::PendingReward() { return instance ? instance->reward : RewardType::None; }

void AdsManager::Awake() {
    instance = this;
    androidBannerAdId = eng::Settings::GetString("ads.bannerId", "banner-rowbreaker");
    androidInterAdId = eng::Settings::GetString("ads.interstitialId", "interstitial-rowbreaker");
    androidRewardAdId = eng::Settings::GetString("ads.rewardedId", "rewarded-rowbreaker");
    network_ = eng::AdUnitNetwork::CreateSimulated(eng::AdSimulation::FromSettings(), "units");
}

void AdsManager::Start() {
    // Until this callback runs the three units are null, which is why the show, hide and loaded
    // methods test them first.
    network_->Initialize([this] { InitializationComplete(); });
    // Keeps each hook with its subscription id so that OnDestroy can undo it. The hooks are static
    // and outlive this component, while some of the callbacks capture this.
    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        subscriptions_.emplace_back(&hook, hook.Subscribe(std::move(fn)));
    };
    sub(GameCoreManager::ActionOnIdle, [this] { HideBanner(); });
    // Looks the instance up when the mode starts, not when subscribing, so it does not matter
    // which component wakes first or whether the other one has gone by then.
    auto showSecondBanner = [] {
        if (VideoAdsInitialize::instance) VideoAdsInitialize::instance->ShowBanner();
    };
    sub(GameCoreManager::ActionOnInitClassicMode, showSecondBanner);
    sub(GameCoreManager::ActionOnInitLevelMode, showSecondBanner);
    sub(GameCoreManager::ActionOnInit100BallMode, showSecondBanner);
}

void AdsManager::OnDestroy() {
    // Unsubscribing comes first, so no hook can call into a component whose units are already
    // released. The units are then let go before the network that made them.
    for (auto [hook, id] : subscriptions_) hook->Unsubscribe(id);
    subscriptions_.clear();
    bannerView.reset();
    interstitial.reset();
    rewardAds.reset();
    network_.reset();
    // A newer instance may have registered itself already; only the pointer to this one is
    // cleared.
    if (instance == this) instance = nullptr;
}

void AdsManager::InitializationComplete() {
    bannerView = network_->CreateBanner(androidBannerAdId);
    bannerView->Load();
    CreateInterstitial();
    CreateRewarded();
}

void AdsManager::CreateInterstitial() {
    eng::AdUnitHandlers h;
    h.loaded = [this] { HandleAdLoaded(); };
    h.failedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
    h.opened = [this] { HandleAdOpened(); };
    h.closed = [this] { HandleAdClosed(); };
    h.leavingApplication = [this] { HandleAdLeavingApplication(); };
    interstitial = network_->CreateInterstitial(androidInterAdId, std::move(h));
    interstitial->Load();
}

// Called at initialisation and again after every close, so a new rewarded unit starts loading as
// soon as the last one is done with.
void AdsManager::CreateRewarded() {
    eng::AdUnitHandlers h;
    h.loaded = [this] { HandleRewardedAdLoaded(); };
    h.failedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    h.opened = [this] { HandleRewardedAdOpening(); };
    h.failedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    h.earnedReward = [this](double amount, const std::string& type) { HandleUserEarnedReward(amount, type); };
    h.closed = [this] { HandleRewardedAdClosed(); };
    // The flag describes the unit about to be created, so a payment made by the previous one must
    // not carry over.
    rewardEarned_ = false;
    rewardAds = network_->CreateRewarded(androidRewardAdId, std::move(h));
    rewardAds->Load();
}

bool AdsManager::IsRewardAdsLoaded() const { return rewardAds && rewardAds->IsLoaded(); }

void AdsManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdsManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// Does nothing but log when the unit is still null or loading; the request is not queued for
// later.
void AdsManager::ShowInter() {
    if (!interstitial || !interstitial->IsLoaded()) {
        eng::Log::Line("Ads Not Loaded");
        return;
    }
    interstitial->Show();
}

void AdsManager::ShowReward() {
    if (IsRewardAdsLoaded()) rewardAds->Show();
    else eng::Log::Line("Ads Is Not Availble");
}

// Called by this network's earned-reward report and by VideoAdsInitialize when its rewarded video
// finishes. Each call pays once more for whatever is pending, so a network must call it once per
// watched video.
void AdsManager::GrantPendingReward() {
    switch (reward) {
        // Both continues pay the same way, by clearing rows from the board; they differ only in
        // which failed screen follows an unfinished video.
        case RewardType::ContinuePlayClassic:
        case RewardType::ContinuePlayLevel:
            if (BlockSpawner::instance) BlockSpawner::instance->Remove3Line();
            break;
        case RewardType::Bonus10Star: GameStatistic::SetCoin(GameStatistic::CurrentCoin() + 10); break;
        case RewardType::Bonus25Star: GameStatistic::SetCoin(GameStatistic::CurrentCoin() + 25); break;
        case RewardType::Bonus30Star: GameStatistic::SetCoin(GameStatistic::CurrentCoin() + 20); break;
        case RewardType::AdsToUnlockBall:
            // The key is the prefix with the ball's id appended, so BallId 3 gives the prefix
            // followed by 3. The flag is stored before the shop is initialised again.
            eng::Prefs::SetInt(HashConst::BallUnlock + std::to_string(BallId), 1);
            ShopManager::ReInit();
            break;
        case RewardType::None: break;
    }
}

// Interstitial reports.

void AdsManager::HandleAdLoaded() { eng::Log::Line("HandleAdLoaded event received"); }

void AdsManager::HandleAdFailedToLoad(const std::string& message) {
    eng::Log::Line("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleAdOpened() { eng::Log::Line("HandleAdOpened event received"); }

// Replaces the shown unit at once, so the next interstitial has the time until the next ShowInter
// to load.
void AdsManager::HandleAdClosed() {
    CreateInterstitial();
    eng::Log::Line("HandleAdClosed event received");
}

void AdsManager::HandleAdLeavingApplication() { eng::Log::Line("HandleAdLeavingApplication event received"); }

// Rewarded ad reports.

void AdsManager::HandleRewardedAdLoaded() { eng::Log::Line("HandleRewardedAdLoaded event received"); }

// With None pending the failure goes to the log alone; otherwise the player gets a notice too.
void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    if (reward != RewardType::None) SL_Manager::Notice(kNoAdsAvailble, false);
    eng::Log::Line("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardedAdOpening() { eng::Log::Line("HandleRewardedAdOpening event received"); }

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    if (reward != RewardType::None) SL_Manager::Notice(kNoAdsAvailble, false);
    eng::Log::Line("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Marks the unit as paid so that HandleRewardedAdClosed does not treat the close as a skip.
void AdsManager::HandleUserEarnedReward(double amount, const std::string& type) {
    rewardEarned_ = true;
    GrantPendingReward();
    eng::Log::Line("HandleRewardedAdRewarded event received for " + Decimal(amount) + " " + type);
}

void AdsManager::HandleRewardedAdClosed() {
    // Copied before CreateRewarded, which resets the flag for the next unit; read afterwards it
    // would be false even for a watched video.
    const bool earned = rewardEarned_;
    CreateRewarded();
    // A lost game whose continue video was closed before its end shows its failed screen; one
    // whose continue was just granted plays on.
    if (UIManager::instance && !earned) {
        // Only the two continues have a lost game waiting on the video. Closing a coin or ball
        // video early changes nothing on screen here.
        if (reward == RewardType::ContinuePlayLevel) UIManager::instance->DoLevelFaild();
        else if (reward == RewardType::ContinuePlayClassic) UIManager::instance->DoClassicModeFaild();
    }
    eng::Log::Line("HandleRewardedAdClosed event received");
}

}  // namespace game
