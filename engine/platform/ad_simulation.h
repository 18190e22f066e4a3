// The stand-in ad networks of a desktop build. A phone build fills the same two network
// interfaces (ad_unit_network.h, placement_ad_network.h) with the real SDKs; here each network is
// simulated, failures included: it initialises after a delay, loads take time and come back
// empty or with an error at set rates, shows can fail, interstitials are capped in frequency.
//
// AdSimulation holds those behaviours (read from the settings, "ads.*" keys). AdScreen is the
// one full-screen ad showing at a time and the banners: what the game draws over its scene, and
// what the player (or the driver) does to it: close it, watch it to the end, or have it fail.
// AdReports hands every network report to the main thread: reports may be posted from any
// thread and are delivered by AdReports::Deliver(), which the PlatformSystem calls every frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct AdSimulation {
    double initDelay = 1.0;          // seconds until a network says it is initialised
    double loadLatency = 0.6;        // seconds a load takes
    double fillRate = 0.95;          // share of loads that bring an ad
    double loadErrorRate = 0.02;     // share of loads that fail with an error message
    double showErrorRate = 0.01;     // share of shows that fail
    double interstitialCap = 60.0;   // at most one interstitial per this many seconds
    double rewardedLength = 15.0;    // seconds a rewarded video lasts
    double interstitialLength = 8.0; // seconds an interstitial lasts
    double closableAfter = 3.0;      // an interstitial may be closed after this many seconds
    std::uint32_t seed = 1;

    // The settings' "ads.initDelay", "ads.loadLatency", "ads.fillRate", "ads.loadErrorRate",
    // "ads.showErrorRate", "ads.interstitialCap", "ads.rewardedLength", "ads.interstitialLength",
    // "ads.closableAfter", "ads.seed" over the defaults above, then "ads.mode": "fill" (every
    // load fills, nothing fails), "nofill" (no load ever fills), "fail" (every load and show
    // fails with an error), "offline" (no network ever initialises, as on a device without
    // a connection), anything else or missing: the rates as set.
    static AdSimulation FromSettings();
};

enum class AdKind { Interstitial, Rewarded };

// What a network hears back from the ad screen when its ad ends.
enum class AdEnd { Completed, Closed, Failed };

struct ShowingAd {
    bool active = false;
    std::string network;    // which network shows it
    std::string unit;       // ad-unit id or placement
    AdKind kind = AdKind::Interstitial;
    double elapsed = 0;     // seconds shown
    double length = 0;      // seconds it lasts
    double closableAfter = 0;
    bool closable() const { return kind == AdKind::Rewarded || elapsed >= closableAfter; }
    bool complete() const { return elapsed >= length; }
};

class AdScreen {
public:
    // A network puts its ad on screen; `ended` runs (on the main thread) when it leaves. A show
    // while another ad is showing fails at once.
    static bool Open(const ShowingAd& ad, std::function<void(AdEnd)> ended);
    static const ShowingAd& current();
    // The player closes the ad: a rewarded video closed before its end is a skip. An
    // interstitial can only be closed once closable().
    static bool Close();
    // Watches the ad to its end at once (the driver's "finish").
    static void Finish();
    // The ad breaks while showing.
    static void Fail(const std::string& why = "the ad stopped playing");
    static const std::string& failure();

    // Banners, by network: shown or hidden. The play area leaves room for them at the bottom.
    static void SetBanner(const std::string& network, bool shown);
    static bool bannerShown(const std::string& network);
    static bool anyBanner();

    // Moves the showing ad on by `dt` seconds of real time (rewarded videos end by themselves).
    static void Tick(double dt);
    static void Reset();
};

class AdReports {
public:
    // Any thread: queues a report for the main thread.
    static void Post(std::function<void()> report);
    // Main thread: runs the queued reports in the order they were posted.
    static void Deliver();
    static void Reset();
};

// The simulated networks' timers (initialisation, loads, retries), in real time. A timer whose
// owner has gone is dropped.
class AdTimers {
public:
    static void After(double seconds, std::weak_ptr<void> owner, std::function<void()> fn);
    static void Tick(double dt);
    static double now();
    static void Reset();
};

// The simulation's dice: a seeded source of its own, so ads never disturb the game's random draws.
class AdDice {
public:
    static void Seed(std::uint32_t seed);
    static bool Roll(double chance);
};

}  // namespace eng
