// The stand-in ad networks: start-up, loads that fill, come back empty or fail, shows that are
// watched, skipped or fail, the interstitial cap, banners, and reports that reach the main thread
// and only objects that still exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/platform/ad_simulation.h"
#include "engine/platform/ad_unit_network.h"
#include "engine/platform/placement_ad_network.h"
#include "engine/scene/static_reset.h"

namespace {

using namespace eng;

// What the platform system does every frame, for `seconds` of real time.
void Pump(double seconds) {
    // Time is handed to the simulation in steps of 0.05 s without sleeping, so Pump(0.1) makes two
    // steps and returns at once. Delivering inside the loop lets a handler act on a report before
    // the next step runs.
    for (double t = 0; t < seconds; t += 0.05) {
        AdScreen::Tick(0.05);
        AdTimers::Tick(0.05);
        AdReports::Deliver();
    }
    // With zero seconds the loop body never runs, and this call still delivers what is waiting.
    AdReports::Deliver();
}

// With the rates at 1 and 0 nothing is left to chance: each load fills and no load or show errs.
// Tests start from this and change only the fields they are about.
AdSimulation Healthy() {
    AdSimulation sim;
    sim.fillRate = 1;
    sim.loadErrorRate = sim.showErrorRate = 0;
    return sim;
}

// Turns the handler calls into one ordered list of strings, so a test can compare a whole sequence
// at once. The handlers capture this object's address, so a log must stay in place and outlive the
// calls; the tests declare it before the ad that uses it.
struct UnitLog {
    std::vector<std::string> events;
    AdUnitHandlers Handlers() {
        AdUnitHandlers h;
        h.loaded = [this] { events.push_back("loaded"); };
        h.failedToLoad = [this](const std::string& m) { events.push_back("failedToLoad: " + m); };
        h.opened = [this] { events.push_back("opened"); };
        h.failedToShow = [this](const std::string& m) { events.push_back("failedToShow: " + m); };
        h.earnedReward = [this](double amount, const std::string& type) {
            // The cast drops any fraction, so a reward of 1.0 reads "earned 1 Reward".
            events.push_back("earned " + std::to_string(static_cast<int>(amount)) + " " + type);
        };
        h.closed = [this] { events.push_back("closed"); };
        return h;
    }
};

class Ads : public ::testing::Test {
protected:
    // The screen, the timers and the report queue are reached through static calls and would carry
    // over from one test to the next. Resetting on both sides means a test neither inherits nor
    // leaves an ad on screen.
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
};

TEST_F(Ads, ARewardedAdWatchedToTheEndEarnsItsRewardAndASkipEarnsNothing) {
    auto net = AdUnitNetwork::CreateSimulated(Healthy());
    bool ready = false;
    net->Initialize([&] { ready = true; });
    UnitLog log;
    auto early = net->CreateRewarded("unit", log.Handlers());
    // Initialize has been called but no time has been pumped, so the network is not up yet and
    // this load must fail. The failure too arrives as a report, which is why the log is read only
    // after a pump.
    early->Load();
    Pump(0.1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"failedToLoad: The network is not initialised"}));
    Pump(1.5);
    ASSERT_TRUE(ready);

    // The same ad is shown twice, once watched and once closed early. The two expected logs differ
    // only in the "earned" entry, which comes before "closed".
    for (bool watch : {true, false}) {
        log.events.clear();
        auto ad = net->CreateRewarded("unit", log.Handlers());
        ad->Load();
        Pump(1.0);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        Pump(0.1);
        ASSERT_TRUE(AdScreen::current().active);
        EXPECT_EQ(AdScreen::current().kind, AdKind::Rewarded);
        if (watch) AdScreen::Finish();
        else EXPECT_TRUE(AdScreen::Close());  // closing a video early is a skip
        Pump(0.1);
        EXPECT_FALSE(AdScreen::current().active);
        if (watch) EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "earned 1 Reward", "closed"}));
        else EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
        EXPECT_FALSE(ad->IsLoaded()) << "an ad object shows once";
    }
}

TEST_F(Ads, ARewardedVideoEndsByItselfWhenItsTimeIsUp) {
    AdSimulation sim = Healthy();
    // Two seconds of video against the 2.2 pumped after Show: the ad must end and pay its reward
    // with no call to Finish or Close.
    sim.rewardedLength = 2;
    auto net = AdUnitNetwork::CreateSimulated(sim);
    net->Initialize(nullptr);
    Pump(1.1);
    UnitLog log;
    auto ad = net->CreateRewarded("unit", log.Handlers());
    ad->Load();
    Pump(1.0);
    ad->Show();
    Pump(2.2);
    EXPECT_FALSE(AdScreen::current().active);
    EXPECT_EQ(log.events.back(), "closed");
    EXPECT_EQ(log.events[log.events.size() - 2], "earned 1 Reward");
}

TEST_F(Ads, LoadsAndShowsFailAsTheSimulationIsSet) {
    struct Case {
        const char* name;
        // In the "load error" row both fill and loadError are 1, so the error has to win over the
        // fill. The "show error" row needs a load that succeeds first, or the show would have
        // nothing to fail on.
        double fill, loadError, showError;
        std::string expect;
    } cases[] = {
        {"no fill", 0, 0, 0, "failedToLoad: No fill (code 3)"},
        {"load error", 1, 1, 0, "failedToLoad: Internal error (code 0)"},
        {"show error", 1, 0, 1, "failedToShow: Internal error while showing the ad"},
    };
    for (const auto& c : cases) {
        // The fixture resets only around the whole test, so each case clears the static state for
        // itself.
        StaticReset::RunAll();
        AdSimulation sim;
        sim.fillRate = c.fill;
        sim.loadErrorRate = c.loadError;
        sim.showErrorRate = c.showError;
        auto net = AdUnitNetwork::CreateSimulated(sim);
        net->Initialize(nullptr);
        Pump(1.1);
        UnitLog log;
        auto ad = net->CreateRewarded("unit", log.Handlers());
        ad->Load();
        Pump(1.0);
        // Show is called even where the load failed, to prove that nothing opens then either.
        ad->Show();
        Pump(0.2);
        EXPECT_FALSE(AdScreen::current().active) << c.name;
        ASSERT_FALSE(log.events.empty()) << c.name;
        // The expected text is searched for rather than compared with the whole log, because the
        // show error case logs "loaded" before it.
        EXPECT_NE(std::find(log.events.begin(), log.events.end(), c.expect), log.events.end()) << c.name;
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "opened"), 0) << c.name;
    }
}

TEST_F(Ads, AReportForAnAdObjectThatWasReleasedIsDropped) {
    auto net = AdUnitNetwork::CreateSimulated(Healthy());
    net->Initialize(nullptr);
    Pump(1.1);
    // Counts both handlers of both ads. The first ad's load adds nothing, the second's load adds
    // one, and the second's close adds nothing, which leaves 1.
    int calls = 0;
    AdUnitHandlers h;
    h.loaded = [&] { ++calls; };
    h.closed = [&] { ++calls; };
    auto ad = net->CreateRewarded("unit", h);
    ad->Load();
    ad.reset();  // released while its load is under way
    Pump(1.0);
    auto shown = net->CreateRewarded("unit", h);
    shown->Load();
    Pump(1.0);
    shown->Show();
    Pump(0.1);
    shown.reset();  // released while on screen
    AdScreen::Finish();
    Pump(0.1);
    EXPECT_EQ(calls, 1) << "only the load of the second ad was heard";
}

TEST_F(Ads, ReportsPostedFromAnotherThreadRunOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    // The join ends the posting thread before ranOn is read, so the two threads never touch it at
    // the same time. The thread only queues the report; ranOn still holds the id that means no
    // thread until Deliver runs it here.
    std::thread([&] { AdReports::Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ranOn, std::thread::id());
    AdReports::Deliver();
    EXPECT_EQ(ranOn, main);
}

// Writes each callback as a word and its text, in order of arrival. The network is given this
// object's address, so RemoveListener needs the same object.
struct Listener : PlacementListener {
    std::vector<std::string> events;
    void OnPlacementReady(const std::string& p) override { events.push_back("ready " + p); }
    void OnPlacementError(const std::string& m) override { events.push_back("error " + m); }
    void OnPlacementStart(const std::string& p) override { events.push_back("start " + p); }
    void OnPlacementFinish(const std::string& p, PlacementResult r) override {
        events.push_back("finish " + p + (r == PlacementResult::Finished  ? " finished"
                                          : r == PlacementResult::Skipped ? " skipped"
                                                                          : " failed"));
    }
};

TEST_F(Ads, PlacementsAreKeptLoadedAndReportFinishedSkippedOrFailed) {
    auto net = PlacementAdNetwork::CreateSimulated(Healthy());
    Listener listener;
    net->AddListener(&listener);
    EXPECT_FALSE(net->IsReady("rewardedVideo"));
    net->Initialize("1234567", false);
    // Long enough for the start-up and for the first load, which the network begins without being
    // asked: no test calls a load on a placement.
    Pump(2.0);
    ASSERT_TRUE(net->initialized());
    ASSERT_TRUE(net->IsReady("rewardedVideo"));
    struct Case {
        // Lambdas without captures convert to plain function pointers, so the table can hold the
        // action itself.
        void (*act)();
        const char* expect;
    } cases[] = {
        {[] { AdScreen::Finish(); }, "finish rewardedVideo finished"},
        {[] { AdScreen::Close(); }, "finish rewardedVideo skipped"},
        {[] { AdScreen::Fail(); }, "finish rewardedVideo failed"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(net->IsReady("rewardedVideo"));
        listener.events.clear();
        net->Show("rewardedVideo");
        Pump(0.1);
        ASSERT_TRUE(AdScreen::current().active);
        c.act();
        // This also gives the placement time to refill, which the IsReady check at the top of the
        // next round depends on.
        Pump(1.0);  // the placement loads its next ad by itself
        // Later events, such as the next ad becoming ready, may follow, so only the first two are
        // compared. The check stops the test before it reads past the end of a shorter list.
        ASSERT_GE(listener.events.size(), 2u);
        EXPECT_EQ(listener.events[0], "start rewardedVideo");
        EXPECT_EQ(listener.events[1], c.expect);
    }
    net->RemoveListener(&listener);
    listener.events.clear();
    net->Show("rewardedVideo");
    AdScreen::Finish();
    Pump(1.0);
    EXPECT_TRUE(listener.events.empty()) << "a listener that left hears nothing";
}

TEST_F(Ads, TheInterstitialCapHoldsAndAShowThatIsNotReadyFails) {
    AdSimulation sim = Healthy();
    // The times below are picked around these two limits. Close is refused 1 s into the show and
    // accepted at 3.5 s, past the 3 s limit.
    sim.interstitialCap = 60;
    sim.closableAfter = 3;
    auto net = PlacementAdNetwork::CreateSimulated(sim);
    Listener listener;
    net->AddListener(&listener);
    net->Initialize("1234567", false);
    Pump(2.0);
    ASSERT_TRUE(net->IsReady("video"));
    net->Show("video");
    Pump(1.0);
    EXPECT_FALSE(AdScreen::Close()) << "an interstitial cannot be closed in its first seconds";
    Pump(2.5);
    EXPECT_TRUE(AdScreen::Close());
    Pump(5.0);
    EXPECT_FALSE(net->IsReady("video")) << "capped: one interstitial a minute";
    listener.events.clear();
    // Showing while capped puts nothing in a queue: it is reported at once as a finish with the
    // failed result.
    net->Show("video");
    Pump(0.1);
    EXPECT_EQ(listener.events.back(), "finish video failed");
    // By now 63.6 s have passed since the show began and 60.1 s since it was closed, so the 60 s
    // cap is over whichever of the two it is counted from.
    Pump(55.0);
    EXPECT_TRUE(net->IsReady("video"));
}

TEST_F(Ads, BannersShowOnceTheNetworkIsUpAndHideWithoutGoingAway) {
    // The second argument is the name under which AdScreen keeps this network's banner, so
    // bannerShown is asked with the same string.
    auto placements = PlacementAdNetwork::CreateSimulated(Healthy(), "placements");
    Listener listener;
    placements->AddListener(&listener);
    // Asked for before Initialize, the banner gives an error and is not kept for later; it has to
    // be requested again once the network is up.
    placements->ShowBanner("Banner");
    Pump(0.1);
    EXPECT_EQ(listener.events.back(), "error Banner: the network is not initialised");
    placements->Initialize("1234567", false);
    Pump(1.1);
    placements->ShowBanner("Banner");
    Pump(1.0);
    EXPECT_TRUE(AdScreen::bannerShown("placements"));
    placements->HideBanner();
    EXPECT_FALSE(AdScreen::anyBanner());

    auto units = AdUnitNetwork::CreateSimulated(Healthy(), "units");
    units->Initialize(nullptr);
    Pump(1.1);
    auto banner = units->CreateBanner("banner-unit");
    banner->Load();
    Pump(1.0);
    EXPECT_TRUE(AdScreen::bannerShown("units")) << "this network's banner appears once loaded";
    // Hide and Show act at once, with no pump between them and the checks, and the banner comes
    // back without a second Load.
    banner->Hide();
    EXPECT_FALSE(AdScreen::bannerShown("units"));
    banner->Show();
    EXPECT_TRUE(AdScreen::bannerShown("units"));
}

}  // namespace
