/*
 * Simulates an ad network in memory: settings give the delays and odds, one shared screen state
 * holds the ad being shown, and timers and dice supply waiting and chance. When an ad ends, its
 * callback is not run on the spot but queued with AdReports::Post, and runs at the next Deliver.
 * Time moves only through the two Tick calls, so nothing ends or comes due by itself without them.
 * Only the report queue is locked; screen, timers and dice are plain statics and belong to one
 * thread.
 */
#include "engine/platform/ad_simulation.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/static_reset.h"

namespace eng {

AdSimulation AdSimulation::FromSettings() {
    AdSimulation s;
    auto num = [](const char* key, double fallback, double lo, double hi) {
        const double v = Settings::GetNumber(key, fallback);
        // Out-of-range settings are pulled to the nearest limit, so a fill rate of 1.5 becomes 1.
        return std::clamp(v == v ? v : fallback, lo, hi);  // NaN keeps the default
    };
    s.initDelay = num("ads.initDelay", s.initDelay, 0, 3600);
    s.loadLatency = num("ads.loadLatency", s.loadLatency, 0, 3600);
    s.fillRate = num("ads.fillRate", s.fillRate, 0, 1);
    s.loadErrorRate = num("ads.loadErrorRate", s.loadErrorRate, 0, 1);
    s.showErrorRate = num("ads.showErrorRate", s.showErrorRate, 0, 1);
    s.interstitialCap = num("ads.interstitialCap", s.interstitialCap, 0, 86400);
    s.rewardedLength = num("ads.rewardedLength", s.rewardedLength, 0.1, 600);
    s.interstitialLength = num("ads.interstitialLength", s.interstitialLength, 0.1, 600);
    s.closableAfter = num("ads.closableAfter", s.closableAfter, 0, 600);
    // The upper limit is the largest 32-bit value, which keeps the cast in range.
    s.seed = static_cast<std::uint32_t>(num("ads.seed", s.seed, 0, 4294967295.0));
    // The mode is applied after the single rates and overrides those it names; "nofill", for one,
    // leaves showErrorRate as it was read.
    const std::string mode = Settings::GetString("ads.mode");
    if (mode == "fill") {
        s.fillRate = 1;
        s.loadErrorRate = s.showErrorRate = 0;
    } else if (mode == "nofill") {
        s.fillRate = 0;
        s.loadErrorRate = 0;
    } else if (mode == "fail") {
        s.loadErrorRate = s.showErrorRate = 1;
    } else if (mode == "offline") {
        // A timer set with an infinite delay never comes due.
        s.initDelay = std::numeric_limits<double>::infinity();
    } else if (!mode.empty() && mode != "normal") {
        Log::Warn("ads.mode \"" + mode + "\" is not fill, nofill, fail, offline or normal; the rates apply");
    }
    return s;
}

namespace {

struct ScreenState {
    ShowingAd ad;
    std::function<void(AdEnd)> ended;
    std::string failure;
    std::map<std::string, bool> banners;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}

// Each ad reports its end at most once: the state is cleared before the report is posted, so a
// second call finds nothing active. By the time the callback runs the screen is free, and it may
// open another ad.
void End(AdEnd how) {
    auto& s = State();
    if (!s.ad.active) return;
    auto ended = std::move(s.ended);
    s.ended = nullptr;
    s.ad = ShowingAd{};
    if (ended) AdReports::Post([ended, how] { ended(how); });
}

std::mutex reportMutex;
std::deque<std::function<void()>> reports;

std::mt19937& Dice() {
    static std::mt19937 dice(1);
    return dice;
}

}  // namespace

// One ad at a time: while one is active the call returns false and the new callback is dropped
// unused. The caller's active and elapsed values are overwritten.
bool AdScreen::Open(const ShowingAd& ad, std::function<void(AdEnd)> ended) {
    auto& s = State();
    if (s.ad.active) return false;
    s.ad = ad;
    s.ad.active = true;
    s.ad.elapsed = 0;
    s.ended = std::move(ended);
    s.failure.clear();
    return true;
}

const ShowingAd& AdScreen::current() { return State().ad; }

bool AdScreen::Close() {
    auto& s = State();
    if (!s.ad.active || !s.ad.closable()) return false;
    // Closing early still succeeds once the ad is closable, but is reported as Closed rather than
    // Completed.
    End(s.ad.complete() ? AdEnd::Completed : AdEnd::Closed);
    return true;
}

void AdScreen::Finish() {
    auto& s = State();
    if (!s.ad.active) return;
    s.ad.elapsed = s.ad.length;
    End(AdEnd::Completed);
}

void AdScreen::Fail(const std::string& why) {
    auto& s = State();
    if (!s.ad.active) return;
    // Survives the end of the ad, until the next successful Open or a Reset clears it.
    s.failure = why;
    End(AdEnd::Failed);
}

const std::string& AdScreen::failure() { return State().failure; }

void AdScreen::SetBanner(const std::string& network, bool shown) { State().banners[network] = shown; }

bool AdScreen::bannerShown(const std::string& network) {
    auto it = State().banners.find(network);
    return it != State().banners.end() && it->second;
}

bool AdScreen::anyBanner() {
    for (const auto& [name, shown] : State().banners)
        if (shown) return true;
    return false;
}

void AdScreen::Tick(double dt) {
    auto& s = State();
    if (!s.ad.active || dt <= 0) return;
    // Held at the length: at 29.9 of 30 seconds, a tick of 0.5 gives 30, not 30.4.
    s.ad.elapsed = std::min(s.ad.length, s.ad.elapsed + dt);
    // A rewarded video that played to its end closes by itself, as the networks' players do;
    // an interstitial waits for its close button.
    if (s.ad.kind == AdKind::Rewarded && s.ad.complete()) End(AdEnd::Completed);
}

// Drops a showing ad without a report; its callback is never called.
void AdScreen::Reset() {
    auto& s = State();
    s.ad = ShowingAd{};
    s.ended = nullptr;
    s.failure.clear();
    s.banners.clear();
}

void AdReports::Post(std::function<void()> report) {
    std::lock_guard lock(reportMutex);
    reports.push_back(std::move(report));
}

void AdReports::Deliver() {
    // Reports posted while delivering (a handler that loads the next ad) wait for the next frame.
    std::deque<std::function<void()>> now;
    {
        // The lock covers the swap only. A report that calls Post would otherwise lock a mutex its
        // own thread already holds.
        std::lock_guard lock(reportMutex);
        now.swap(reports);
    }
    for (auto& report : now) report();
}

void AdReports::Reset() {
    std::lock_guard lock(reportMutex);
    reports.clear();
}

namespace {
struct Timer {
    double due;
    std::weak_ptr<void> owner;
    std::function<void()> fn;
};
std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}
double clockNow = 0;
}  // namespace

// The owner decides whether the callback still runs; an empty weak_ptr counts as expired, so such
// a timer never fires. Negative delays count as zero.
void AdTimers::After(double seconds, std::weak_ptr<void> owner, std::function<void()> fn) {
    Timers().push_back(Timer{clockNow + std::max(0.0, seconds), std::move(owner), std::move(fn)});
}

void AdTimers::Tick(double dt) {
    clockNow += std::max(0.0, dt);
    auto& timers = Timers();
    // Due timers run in the order they were set; a timer set while running waits for the next tick.
    std::vector<Timer> due;
    // Due timers are moved out before any runs, because a callback may call After, and growing the
    // vector would invalidate this iterator.
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->due <= clockNow) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Ownership is tested just before each call, so a callback that frees an object also cancels
    // that object's later timers in the same tick.
    for (auto& t : due)
        if (!t.owner.expired()) t.fn();
}

double AdTimers::now() { return clockNow; }

void AdTimers::Reset() {
    Timers().clear();
    clockNow = 0;
}

void AdDice::Seed(std::uint32_t seed) { Dice().seed(seed); }

// Chances of 0 and 1 are settled without drawing a number, so they leave the random sequence where
// it was. Otherwise 0.25 succeeds for draws below 0.25.
bool AdDice::Roll(double chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(Dice()) < chance;
}

// Seed 1 matches the generator's first construction, so a run after a reset repeats the same rolls
// unless it is seeded anew.
ENG_STATIC_RESET({
    AdScreen::Reset();
    AdReports::Reset();
    AdTimers::Reset();
    AdDice::Seed(1);
});

}  // namespace eng
