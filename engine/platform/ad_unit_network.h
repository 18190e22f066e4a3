// AdUnitNetwork: an ad network of ad units, the kind with banner, interstitial and rewarded ad
// objects (create one per unit id, load it, ask whether it is loaded, show it, and hear back
// through its handlers). A phone build puts the real SDK behind this; CreateSimulated() gives the
// desktop's stand-in (ad_simulation.h). Handlers always run on the main thread; a report for an
// ad object that has been released is dropped.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ad_simulation.h"

namespace eng {

struct AdUnitHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;  // an interstitial opened, a rewarded ad is opening
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(double amount, const std::string& type)> earnedReward;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class AdUnit {
public:
    virtual ~AdUnit() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Interstitial and rewarded: shows the loaded ad full screen. Banner: shows the strip.
    virtual void Show() = 0;
    // Banner: hides the strip (it stays loaded).
    virtual void Hide() = 0;
    virtual const std::string& unitId() const = 0;
};

class AdUnitNetwork {
public:
    virtual ~AdUnitNetwork() = default;
    // `complete` runs once the network is ready to create ads.
    virtual void Initialize(std::function<void()> complete) = 0;
    virtual bool initialized() const = 0;
    // A banner of the standard size at the bottom of the screen.
    virtual std::shared_ptr<AdUnit> CreateBanner(const std::string& unitId) = 0;
    virtual std::shared_ptr<AdUnit> CreateInterstitial(const std::string& unitId, AdUnitHandlers handlers) = 0;
    virtual std::shared_ptr<AdUnit> CreateRewarded(const std::string& unitId, AdUnitHandlers handlers) = 0;
    virtual const std::string& name() const = 0;

    static std::unique_ptr<AdUnitNetwork> CreateSimulated(const AdSimulation& simulation,
                                                          const std::string& name = "units");
};

}  // namespace eng
