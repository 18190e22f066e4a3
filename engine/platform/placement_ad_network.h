// PlacementAdNetwork: an ad network of named placements, the kind initialised with a game id
// that keeps its placements loaded by itself ("rewardedVideo", its default interstitial
// placement "video", a banner placement), answers whether a placement is ready, shows one, and
// tells its listeners when an ad is ready, started or finished (finished, skipped or failed).
// A phone build puts the real SDK behind this; CreateSimulated() gives the desktop's stand-in
// (ad_simulation.h). Listeners are told on the main thread; a listener removed is told nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/ad_simulation.h"

namespace eng {

enum class PlacementResult { Failed, Skipped, Finished };

class PlacementListener {
public:
    virtual ~PlacementListener() = default;
    virtual void OnPlacementReady(const std::string& placement) { (void)placement; }
    virtual void OnPlacementError(const std::string& message) { (void)message; }
    virtual void OnPlacementStart(const std::string& placement) { (void)placement; }
    virtual void OnPlacementFinish(const std::string& placement, PlacementResult result) {
        (void)placement;
        (void)result;
    }
};

enum class BannerPosition { BottomCenter, TopCenter };

class PlacementAdNetwork {
public:
    virtual ~PlacementAdNetwork() = default;
    virtual void AddListener(PlacementListener* listener) = 0;
    virtual void RemoveListener(PlacementListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool initialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Shows a ready full-screen placement; one that is not ready finishes at once as failed.
    virtual void Show(const std::string& placement) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual const std::string& name() const = 0;

    static constexpr const char* kDefaultInterstitial = "video";
    static std::unique_ptr<PlacementAdNetwork> CreateSimulated(const AdSimulation& simulation,
                                                               const std::string& name = "placements");
};

}  // namespace eng
