/*
 * Plays out the life of banner, interstitial and rewarded ads without a real SDK. A network and
 * the units it creates share one state object, which holds the rates, the initialised flag and the
 * time of the last interstitial. Initialize() has to finish before a unit's Load() can succeed,
 * and a full-screen Show() needs a finished load. Delays run on AdTimers, chances on AdDice and
 * the visible ad on AdScreen. Outcomes travel back to the handlers through AdReports, except the
 * end of an ad, which AdScreen reports straight to the unit.
 */
#include "engine/platform/ad_unit_network.h"

#include <vector>

namespace eng {
namespace {

enum class UnitKind { Banner, Interstitial, Rewarded };

// What the network's ad objects share: the simulation, the start-up state, the frequency cap.
struct UnitNetworkState {
    AdSimulation sim;
    std::string name;
    bool initialized = false;
    // Far enough in the past that the first interstitial passes the frequency cap whatever the
    // timers' clock reads.
    double lastInterstitial = -1e18;
};

// Has to be owned by a shared_ptr: timers, reports and the screen callback all hold the unit
// through weak_from_this(), which is empty otherwise.
class SimUnit final : public AdUnit, public std::enable_shared_from_this<SimUnit> {
public:
    SimUnit(std::shared_ptr<UnitNetworkState> net, UnitKind kind, std::string unitId, AdUnitHandlers handlers)
        : net_(std::move(net)), kind_(kind), unitId_(std::move(unitId)), handlers_(std::move(handlers)) {}

    ~SimUnit() override {
        if (kind_ == UnitKind::Banner && shown_) AdScreen::SetBanner(net_->name, false);
    }

    void Load() override {
        // A second call during a pending load is ignored and brings no report of its own; the
        // first load answers for both.
        if (loading_) return;
        if (!net_->initialized) {
            Report([](SimUnit& u) { u.Call(u.handlers_.failedToLoad, std::string("The network is not initialised")); });
            return;
        }
        loading_ = true;
        // The raw `this` relies on AdTimers dropping a timer whose owner has gone.
        AdTimers::After(net_->sim.loadLatency, weak_from_this(), [this] { LoadDone(); });
    }

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        if (kind_ == UnitKind::Banner) {
            // Remembered even if nothing is loaded yet, so that LoadDone() can put the banner up
            // later.
            wantShown_ = true;
            if (loaded_) SetShown(true);
            return;
        }
        if (!loaded_) return FailShow("The ad is not loaded");
        // Each ad object shows once; a new one is created and loaded for the next.
        loaded_ = false;
        // The loaded flag is already cleared here, so a show refused by the cap, the dice or a
        // busy screen uses up the ad too, and Load() is needed again.
        if (kind_ == UnitKind::Interstitial) {
            // With a cap of 60 and the last interstitial opened at 100, a show at 130 fails (30 <
            // 60) and one at 160 goes on (60 is not below 60).
            if (AdTimers::now() - net_->lastInterstitial < net_->sim.interstitialCap)
                return FailShow("Frequency cap reached: one interstitial every " +
                                std::to_string(static_cast<int>(net_->sim.interstitialCap)) + " seconds");
        }
        if (AdDice::Roll(net_->sim.showErrorRate)) return FailShow("Internal error while showing the ad");
        ShowingAd ad;
        ad.network = net_->name;
        ad.unit = unitId_;
        ad.kind = kind_ == UnitKind::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
        ad.length = kind_ == UnitKind::Rewarded ? net_->sim.rewardedLength : net_->sim.interstitialLength;
        ad.closableAfter = net_->sim.closableAfter;
        // Weak, so the ad on screen does not keep its unit alive; a unit released meanwhile hears
        // nothing of the end.
        std::weak_ptr<SimUnit> self = weak_from_this();
        const bool opened = AdScreen::Open(ad, [self](AdEnd how) {
            if (auto unit = self.lock()) unit->Ended(how);
        });
        if (!opened) return FailShow("Another ad is showing");
        // Noted only after the screen took the ad, so a refused show does not start a new cap
        // period. The period counts from the opening, not the closing.
        if (kind_ == UnitKind::Interstitial) net_->lastInterstitial = AdTimers::now();
        Report([](SimUnit& u) { u.Call(u.handlers_.opened); });
    }

    void Hide() override {
        wantShown_ = false;
        if (kind_ == UnitKind::Banner) SetShown(false);
    }

    const std::string& unitId() const override { return unitId_; }

private:
    template <class F, class... A>
    void Call(const F& fn, A&&... args) {
        // Handlers may be empty. Banners are created with none set, so their reports end here.
        if (fn) fn(std::forward<A>(args)...);
    }

    // Reports go through the main-thread queue and reach only an ad object that still exists.
    template <class F>
    void Report(F report) {
        std::weak_ptr<SimUnit> self = weak_from_this();
        AdReports::Post([self, report] {
            if (auto unit = self.lock()) report(*unit);
        });
    }

    void LoadDone() {
        loading_ = false;
        // The fill is rolled only for loads that did not error. With the default rates 2% fail,
        // 0.98 * 0.95 = 93.1% load and the remaining 4.9% find no ad.
        if (AdDice::Roll(net_->sim.loadErrorRate)) {
            Report([](SimUnit& u) { u.Call(u.handlers_.failedToLoad, std::string("Internal error (code 0)")); });
        } else if (!AdDice::Roll(net_->sim.fillRate)) {
            Report([](SimUnit& u) { u.Call(u.handlers_.failedToLoad, std::string("No fill (code 3)")); });
        } else {
            loaded_ = true;
            // A banner shows as soon as it has loaded, unless it was hidden.
            if (kind_ == UnitKind::Banner && wantShown_) SetShown(true);
            Report([](SimUnit& u) { u.Call(u.handlers_.loaded); });
        }
    }

    void FailShow(const std::string& why) {
        Report([why](SimUnit& u) { u.Call(u.handlers_.failedToShow, why); });
    }

    void Ended(AdEnd how) {
        // Runs from the main-thread queue already.
        if (how == AdEnd::Failed) {
            Call(handlers_.failedToShow, AdScreen::failure().empty() ? std::string("The ad stopped playing")
                                                                     : AdScreen::failure());
            return;
        }
        // The reward comes before `closed`, and only for a rewarded ad watched to its end; a
        // skipped one gets `closed` alone.
        if (how == AdEnd::Completed && kind_ == UnitKind::Rewarded) Call(handlers_.earnedReward, 1.0, std::string("Reward"));
        Call(handlers_.closed);
    }

    void SetShown(bool shown) {
        shown_ = shown;
        AdScreen::SetBanner(net_->name, shown);
    }

    std::shared_ptr<UnitNetworkState> net_;
    UnitKind kind_;
    std::string unitId_;
    AdUnitHandlers handlers_;
    bool loading_ = false;
    bool loaded_ = false;
    // True from the start: a banner appears once loaded without a Show() call, unless Hide() came
    // first.
    bool wantShown_ = true;
    bool shown_ = false;
};

class SimUnitNetwork final : public AdUnitNetwork {
public:
    SimUnitNetwork(const AdSimulation& sim, std::string name) : state_(std::make_shared<UnitNetworkState>()) {
        state_->sim = sim;
        state_->name = std::move(name);
    }

    void Initialize(std::function<void()> complete) override {
        std::weak_ptr<UnitNetworkState> state = state_;
        AdTimers::After(state_->sim.initDelay, state_, [state, complete] {
            auto s = state.lock();
            // If Initialize() was called twice, the first timer to fire wins and the other's
            // `complete` never runs.
            if (!s || s->initialized) return;
            s->initialized = true;
            if (complete) AdReports::Post([state, complete] {
                if (!state.expired()) complete();
            });
        });
    }

    bool initialized() const override { return state_->initialized; }

    std::shared_ptr<AdUnit> CreateBanner(const std::string& unitId) override {
        return std::make_shared<SimUnit>(state_, UnitKind::Banner, unitId, AdUnitHandlers{});
    }
    std::shared_ptr<AdUnit> CreateInterstitial(const std::string& unitId, AdUnitHandlers handlers) override {
        return std::make_shared<SimUnit>(state_, UnitKind::Interstitial, unitId, std::move(handlers));
    }
    std::shared_ptr<AdUnit> CreateRewarded(const std::string& unitId, AdUnitHandlers handlers) override {
        return std::make_shared<SimUnit>(state_, UnitKind::Rewarded, unitId, std::move(handlers));
    }
    const std::string& name() const override { return state_->name; }

private:
    std::shared_ptr<UnitNetworkState> state_;
};

}  // namespace

std::unique_ptr<AdUnitNetwork> AdUnitNetwork::CreateSimulated(const AdSimulation& simulation, const std::string& name) {
    return std::make_unique<SimUnitNetwork>(simulation, name);
}

}  // namespace eng
