// The ads in the whole scene: the reward dispatch of a watched video, skips and interstitials
// that pay nothing, the first network's reports, the banner routine and the interstitial cap.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ad_simulation.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/store/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_state.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/online/sl_manager.h"
#include "game_scene_rig.h"

namespace game {
namespace {

// Networks that start, load and fill quickly; `extra` is a JSON object's members.
struct AdsRig {
    // Held by pointer so that the scene can be built after the settings are loaded and destroyed
    // before they are cleared.
    std::unique_ptr<testing::GameSceneRig> rig;
    explicit AdsRig(const std::string& extra = "") {
        eng::Settings::Clear();
        std::string json = R"({"ads.mode":"fill","ads.initDelay":0.2,"ads.loadLatency":0.1,)"
                           R"("ads.rewardedLength":3,"ads.interstitialLength":3,"ads.closableAfter":1)";
        // The extra members come after the defaults and may repeat a key: the tests that pass
        // "ads.mode" or "ads.initDelay" again rely on the later value winning. Pass them without
        // braces or a leading comma.
        if (!extra.empty()) json += "," + extra;
        json += "}";
        EXPECT_TRUE(eng::Settings::LoadText(json));
        rig = std::make_unique<testing::GameSceneRig>();
    }
    ~AdsRig() {
        rig.reset();
        eng::Settings::Clear();
    }
    void Run(double seconds) {
        // Sixty frames stand for one second and a fraction of a frame is dropped, so Run(0.5)
        // steps 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rig->scene->Frame(testing::GameSceneRig::kFrame);
    }
    VideoAdsInitialize& video() { return *VideoAdsInitialize::instance; }
    AdsManager& ads() { return *AdsManager::instance; }
};

TEST(Ads, AWatchedVideoPaysWhatTheRewardNamesEachTimeAndASkipOrNonePaysNothing) {
    AdsRig a;
    // The 0.2 s start delay and the 0.1 s load fit well inside this second, so an ad is ready
    // afterwards.
    a.Run(1);
    ASSERT_TRUE(a.video().network()->IsReady("rewardedVideo"));
    struct Case {
        RewardType reward;
        bool finish;
        int paid;
    } cases[] = {{RewardType::Bonus10Star, true, 10}, {RewardType::Bonus25Star, true, 25},
                 {RewardType::Bonus30Star, true, 20}, {RewardType::None, true, 0},
                 {RewardType::Bonus30Star, false, 0}};
    // paid is the expected gain in coins, which need not match the number in the reward's name:
    // Bonus30Star pays 20. The last case repeats that reward but closes the video early, so the
    // balance must stay at 100.
    for (const Case& c : cases) {
        GameStatistic::SetCoin(100);
        a.ads().reward = c.reward;
        ASSERT_TRUE(a.video().ShowRewardedVideo()) << RewardTypeName(c.reward);
        ASSERT_TRUE(eng::AdScreen::current().active);
        a.Run(0.5);
        if (c.finish) eng::AdScreen::Finish();
        else ASSERT_TRUE(eng::AdScreen::Close()) << "a rewarded video can be closed at any time";
        // Leaves time for the close and for the next video to load; the next case asserts that one
        // can be shown.
        a.Run(1);
        EXPECT_EQ(GameStatistic::CurrentCoin(), 100 + c.paid) << RewardTypeName(c.reward) << " " << c.finish;
        EXPECT_EQ(a.ads().reward, c.reward) << "the pending reward stays";
    }
    // Two videos, one write: paid twice.
    GameStatistic::SetCoin(0);
    // The reward is written once, before the loop. Because showing and paying leave it in place,
    // the second video pays it again: 10 + 10 = 20.
    a.ads().reward = RewardType::Bonus10Star;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(a.video().ShowRewardedVideo());
        a.Run(3.5);  // a video that plays to its end closes by itself
        a.Run(0.5);
    }
    EXPECT_EQ(GameStatistic::CurrentCoin(), 20);
}

TEST(Ads, AnUnlockVideoStoresTheSkinKeyWithoutSelectingItAndAnInterstitialPaysNothing) {
    AdsRig a;
    a.Run(1);
    const int selected = eng::Prefs::GetInt(HashConst::CurrentBall);
    // The skin to unlock travels in this static, apart from the reward itself; 7 leads to the key
    // "BallUnlock7" checked below.
    AdsManager::BallId = 7;
    a.ads().reward = RewardType::AdsToUnlockBall;
    ASSERT_TRUE(a.video().ShowRewardedVideo());
    eng::AdScreen::Finish();
    a.Run(0.2);
    EXPECT_EQ(eng::Prefs::GetInt("BallUnlock7"), 1);
    EXPECT_EQ(eng::Prefs::GetInt(HashConst::CurrentBall), selected);

    GameStatistic::SetCoin(5);
    // A reward that would pay after a video is pending on purpose, so the unchanged 5 coins show
    // that an interstitial does not pay it.
    a.ads().reward = RewardType::Bonus30Star;
    ASSERT_TRUE(a.video().ShowInterstitialAd());
    EXPECT_EQ(eng::AdScreen::current().kind, eng::AdKind::Interstitial);
    EXPECT_FALSE(eng::AdScreen::Close()) << "not closable in its first second";
    // Passes the one second set by "ads.closableAfter"; the same Close that was refused above now
    // succeeds.
    a.Run(1.2);
    EXPECT_TRUE(eng::AdScreen::Close());
    a.Run(0.2);
    EXPECT_EQ(GameStatistic::CurrentCoin(), 5);
}

TEST(Ads, TheFirstNetworksRewardedAdPaysAndLogsItsReports) {
    AdsRig a;
    a.Run(1);
    // Takes out what start-up logged, so that the reports checked below belong to this ad.
    eng::Log::Take();
    ASSERT_TRUE(a.ads().IsRewardAdsLoaded());
    GameStatistic::SetCoin(0);
    a.ads().reward = RewardType::Bonus25Star;
    // Shown through AdsManager, while the other tests go through VideoAdsInitialize; both routes
    // pay the same pending reward.
    a.ads().ShowReward();
    a.Run(0.1);
    eng::AdScreen::Finish();
    // Long enough for the close and for a replacement to load with its 0.1 s latency, which the
    // last check needs.
    a.Run(0.5);
    EXPECT_EQ(GameStatistic::CurrentCoin(), 25);
    EXPECT_TRUE(eng::Log::Contains("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(eng::Log::Contains("HandleRewardedAdRewarded event received for 1 Reward"));
    EXPECT_TRUE(eng::Log::Contains("HandleRewardedAdClosed event received"));
    EXPECT_TRUE(a.ads().IsRewardAdsLoaded()) << "a new rewarded ad was loaded after the close";
}

TEST(Ads, ALoadFailureRaisesTheNoticeUnlessTheRewardIsNone) {
    {
        AdsRig a(R"("ads.mode":"nofill")");
        // The notice is static and can hold text from an earlier scene, so it is emptied before
        // the load fails.
        SL_Manager::lastNotice.clear();
        a.Run(1);
        EXPECT_EQ(SL_Manager::lastNotice, "No Ads Availble") << "the reward starts as a classic continue";
        EXPECT_TRUE(eng::Log::Contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
        EXPECT_FALSE(a.video().ShowRewardedVideo());
        EXPECT_TRUE(eng::Log::Contains("Rewarded video is not ready at the moment! Please try again later!"));
    }
    {
        AdsRig a(R"("ads.mode":"nofill")");
        // Must be set before the first frames run: the load fails during the Run below, and the
        // reward pending at that moment decides whether the notice is raised.
        a.ads().reward = RewardType::None;
        SL_Manager::lastNotice.clear();
        a.Run(1);
        EXPECT_EQ(SL_Manager::lastNotice, "");
    }
}

TEST(Ads, TheSecondBannerShowsOnceItsNetworkStartsAndTheMenuHidesOnlyTheFirst) {
    // Overrides the 0.2 s start delay, so the check after 1 s falls before the network starts and
    // the one after 3 s falls after it.
    AdsRig a(R"("ads.initDelay":2)");
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    a.Run(1);
    EXPECT_FALSE(eng::AdScreen::bannerShown("placements"));
    a.Run(2);
    EXPECT_TRUE(eng::AdScreen::bannerShown("placements")) << "polled until the network started";
    EXPECT_TRUE(eng::AdScreen::bannerShown("units"));
    // Going back to IDLE hides the "units" banner but leaves "placements" standing.
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    a.Run(0.1);
    EXPECT_FALSE(eng::AdScreen::bannerShown("units"));
    EXPECT_TRUE(eng::AdScreen::bannerShown("placements"));
}

TEST(Ads, TheInterstitialCapHoldsBetweenInterstitials) {
    AdsRig a(R"("ads.interstitialCap":10)");
    a.Run(1);
    ASSERT_TRUE(a.video().ShowInterstitialAd());
    eng::AdScreen::Finish();
    a.Run(1);
    // Drops earlier messages, so the "not ready" line found below comes from the refused call.
    eng::Log::Take();
    EXPECT_FALSE(a.video().ShowInterstitialAd()) << "within the cap";
    EXPECT_TRUE(eng::Log::Contains("Interstitial ad not ready at the moment! Please try again later!"));
    EXPECT_FALSE(eng::AdScreen::current().active);
    // With the second already run after the first interstitial, this makes up the 10 s of the cap.
    a.Run(9);
    EXPECT_TRUE(a.video().ShowInterstitialAd()) << "the cap has passed";
}

}  // namespace
}  // namespace game
