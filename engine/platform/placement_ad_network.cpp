/*
 * Imitates an ad network that loads its placements by itself, using timers for delays and dice for
 * errors and missing ads. Initialize starts a load for each of the two full-screen placements; a
 * successful load marks the placement ready, Show uses that up, and the end of the ad starts the
 * next load. Results go to the listeners through the report queue, not from inside the call that
 * caused them. All state sits in one shared block that delayed callbacks hold weakly, so a
 * callback that fires after the network is destroyed does nothing.
 */
#include "engine/platform/placement_ad_network.h"

#include <algorithm>
#include <map>
#include <vector>

namespace eng {
namespace {

constexpr const char* kRewarded = "rewardedVideo";
constexpr double kRetrySeconds = 10.0;  // how soon a placement that came back empty is tried again

class SimPlacementNetwork final : public PlacementAdNetwork {
    struct State {
        AdSimulation sim;
        std::string name;
        // Borrowed pointers: a listener must be removed before it is destroyed, because reports
        // still call the ones in this list.
        std::vector<PlacementListener*> listeners;
        bool initializing = false;
        bool initialized = false;
        std::map<std::string, bool> ready;
        std::map<std::string, bool> loading;
        // So far in the past that the first interstitial is never held back by the cap.
        double lastInterstitial = -1e18;
        bool bannerWanted = false;
    };

public:
    SimPlacementNetwork(const AdSimulation& sim, std::string name) : s_(std::make_shared<State>()) {
        s_->sim = sim;
        s_->name = std::move(name);
    }
    // The banner is drawn by the ad screen and not by this object, so it has to be taken down here
    // or it would outlive its network.
    ~SimPlacementNetwork() override { AdScreen::SetBanner(s_->name, false); }

    void AddListener(PlacementListener* listener) override {
        // A listener added twice is kept once, so it hears each report once and a single removal
        // is enough.
        if (listener && std::find(s_->listeners.begin(), s_->listeners.end(), listener) == s_->listeners.end())
            s_->listeners.push_back(listener);
    }
    void RemoveListener(PlacementListener* listener) override {
        s_->listeners.erase(std::remove(s_->listeners.begin(), s_->listeners.end(), listener), s_->listeners.end());
    }

    void Initialize(const std::string& gameId, bool testMode) override {
        (void)testMode;
        // A repeated call, during the delay or after it, must not start a second round of loads.
        if (s_->initializing || s_->initialized) return;
        // Neither flag is set here, so a later call with a proper id can still succeed.
        if (gameId.empty()) {
            Tell([](PlacementListener& l) { l.OnPlacementError("Initialisation failed: no game id"); });
            return;
        }
        s_->initializing = true;
        std::weak_ptr<State> weak = s_;
        AdTimers::After(s_->sim.initDelay, s_, [weak] {
            auto s = weak.lock();
            if (!s) return;
            s->initialized = true;
            for (const char* p : {kRewarded, kDefaultInterstitial}) Load(s, p);
        });
    }

    bool initialized() const override { return s_->initialized; }

    bool IsReady(const std::string& placement) const override { return Ready(*s_, placement); }

    void Show(const std::string& placement) override {
        auto s = s_;
        if (!Ready(*s, placement)) {
            // Both calls sit in one report, so a listener hears the reason before the failed
            // finish.
            Tell([placement](PlacementListener& l) {
                l.OnPlacementError("Placement " + placement + " is not ready");
                l.OnPlacementFinish(placement, PlacementResult::Failed);
            });
            return;
        }
        // Cleared before the ad opens, so a second Show of the same placement fails as not ready
        // until a new load has succeeded.
        s->ready[placement] = false;
        if (AdDice::Roll(s->sim.showErrorRate)) {
            Tell([placement](PlacementListener& l) {
                l.OnPlacementError("Internal error while showing " + placement);
                l.OnPlacementFinish(placement, PlacementResult::Failed);
            });
            // The ready mark is already spent, so without a new load the placement would stay
            // empty for good.
            Load(s, placement);
            return;
        }
        ShowingAd ad;
        ad.network = s->name;
        ad.unit = placement;
        ad.kind = placement == kRewarded ? AdKind::Rewarded : AdKind::Interstitial;
        ad.length = ad.kind == AdKind::Rewarded ? s->sim.rewardedLength : s->sim.interstitialLength;
        ad.closableAfter = s->sim.closableAfter;
        std::weak_ptr<State> weak = s;
        const bool opened = AdScreen::Open(ad, [weak, placement](AdEnd how) {
            auto st = weak.lock();
            if (!st) return;
            const PlacementResult result = how == AdEnd::Completed ? PlacementResult::Finished
                                           : how == AdEnd::Closed  ? PlacementResult::Skipped
                                                                   : PlacementResult::Failed;
            // Already on the main thread: the ad screen's end comes through the report queue.
            for (PlacementListener* l : std::vector<PlacementListener*>(st->listeners))
                if (std::find(st->listeners.begin(), st->listeners.end(), l) != st->listeners.end())
                    l->OnPlacementFinish(placement, result);
            // Starts after the listeners have been told, so the placement is not ready yet inside
            // OnPlacementFinish.
            Load(st, placement);
        });
        if (!opened) {
            Tell([placement](PlacementListener& l) { l.OnPlacementFinish(placement, PlacementResult::Failed); });
            Load(s, placement);
            return;
        }
        // The cap counts from the opening of the ad, not its end, and an ad that failed to open
        // does not start it. With a cap of 30, an interstitial opened at 100 allows the next from
        // 130.
        if (ad.kind == AdKind::Interstitial) s->lastInterstitial = AdTimers::now();
        Tell([placement](PlacementListener& l) { l.OnPlacementStart(placement); });
    }

    void SetBannerPosition(BannerPosition position) override { (void)position; }

    void ShowBanner(const std::string& placement) override {
        if (!s_->initialized) {
            Tell([](PlacementListener& l) { l.OnPlacementError("Banner: the network is not initialised"); });
            return;
        }
        s_->bannerWanted = true;
        std::weak_ptr<State> weak = s_;
        AdTimers::After(s_->sim.loadLatency, s_, [weak, placement] {
            auto s = weak.lock();
            // HideBanner may have been called during the delay, and a banner no longer wanted must
            // not appear.
            if (!s || !s->bannerWanted) return;
            // Unlike the full-screen placements, a banner that finds no ad is not retried here; it
            // takes another ShowBanner.
            if (AdDice::Roll(s->sim.loadErrorRate) || !AdDice::Roll(s->sim.fillRate)) {
                Tell(s, [placement](PlacementListener& l) { l.OnPlacementError("Banner " + placement + ": no fill"); });
                return;
            }
            AdScreen::SetBanner(s->name, true);
        });
    }

    void HideBanner() override {
        s_->bannerWanted = false;
        AdScreen::SetBanner(s_->name, false);
    }

    const std::string& name() const override { return s_->name; }

private:
    static bool Ready(const State& s, const std::string& placement) {
        if (!s.initialized) return false;
        auto it = s.ready.find(placement);
        if (it == s.ready.end() || !it->second) return false;
        // The frequency cap: the default interstitial is not ready again until it has passed.
        if (placement != kRewarded && AdTimers::now() - s.lastInterstitial < s.sim.interstitialCap) return false;
        return true;
    }

    // Listeners are told on the main thread, and only those still listening then.
    template <class F>
    static void Tell(const std::shared_ptr<State>& s, F f) {
        std::weak_ptr<State> weak = s;
        AdReports::Post([weak, f] {
            auto st = weak.lock();
            if (!st) return;
            // The list is read when the report is delivered, not when it is posted. The copy lets
            // a listener change the list while being told, and the search passes over one removed
            // by an earlier listener.
            for (PlacementListener* l : std::vector<PlacementListener*>(st->listeners))
                if (std::find(st->listeners.begin(), st->listeners.end(), l) != st->listeners.end()) f(*l);
        });
    }
    template <class F>
    void Tell(F f) {
        Tell(s_, f);
    }

    static void Load(const std::shared_ptr<State>& s, const std::string& placement) {
        // One load at a time for each placement; a request during a load is dropped, since the
        // running one will settle it.
        if (s->loading[placement]) return;
        s->loading[placement] = true;
        std::weak_ptr<State> weak = s;
        AdTimers::After(s->sim.loadLatency, s, [weak, placement] {
            auto st = weak.lock();
            if (!st) return;
            // Cleared before the outcome is known, or the retry below would be turned away by the
            // check at the top.
            st->loading[placement] = false;
            // A load error is reported to the listeners, while a load that merely finds no ad
            // stays silent; both go on to the retry.
            if (AdDice::Roll(st->sim.loadErrorRate)) {
                Tell(st, [placement](PlacementListener& l) { l.OnPlacementError("Loading " + placement + " failed"); });
            } else if (AdDice::Roll(st->sim.fillRate)) {
                st->ready[placement] = true;
                Tell(st, [placement](PlacementListener& l) { l.OnPlacementReady(placement); });
                return;
            }
            // No ad this time: the network tries again by itself a little later.
            std::weak_ptr<State> again = st;
            AdTimers::After(kRetrySeconds, st, [again, placement] {
                if (auto s2 = again.lock()) Load(s2, placement);
            });
        });
    }

    std::shared_ptr<State> s_;
};

}  // namespace

std::unique_ptr<PlacementAdNetwork> PlacementAdNetwork::CreateSimulated(const AdSimulation& simulation,
                                                                        const std::string& name) {
    return std::make_unique<SimPlacementNetwork>(simulation, name);
}

}  // namespace eng
