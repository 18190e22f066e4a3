#include "game/scene/ads_builder.h"

#include "engine/platform/ad_simulation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"

namespace game {

using Json = nlohmann::ordered_json;

void BuildAds(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    (void)roots;
    eng::GameObject* ads = scene.CreateObject("Ads");
    ads->AddComponent<AdsManager>();
    ads->AddComponent<VideoAdsInitialize>();
}

Json DescribeAds() {
    Json out = Json::object();
    Json units = Json::object();
    if (AdsManager* m = AdsManager::instance) {
        units["initialized"] = m->network() && m->network()->initialized();
        units["bannerLoaded"] = m->bannerView && m->bannerView->IsLoaded();
        units["interstitialLoaded"] = m->interstitial && m->interstitial->IsLoaded();
        units["rewardedLoaded"] = m->IsRewardAdsLoaded();
        units["bannerShown"] = m->network() && eng::AdScreen::bannerShown(m->network()->name());
        out["reward"] = RewardTypeName(m->reward);
        out["rewardValue"] = static_cast<int>(m->reward);
    }
    out["BallId"] = AdsManager::BallId;
    out["units"] = std::move(units);
    Json placements = Json::object();
    if (VideoAdsInitialize* v = VideoAdsInitialize::instance) {
        eng::PlacementAdNetwork* n = v->network();
        placements["initialized"] = n && n->initialized();
        placements["rewardedVideoReady"] = n && n->IsReady(v->myPlacementId);
        placements["interstitialReady"] = n && n->IsReady(eng::PlacementAdNetwork::kDefaultInterstitial);
        placements["bannerShown"] = n && eng::AdScreen::bannerShown(n->name());
    }
    out["placements"] = std::move(placements);
    const eng::ShowingAd& ad = eng::AdScreen::current();
    if (ad.active) {
        out["showing"] = Json{{"network", ad.network},
                              {"kind", ad.kind == eng::AdKind::Rewarded ? "rewarded" : "interstitial"},
                              {"unit", ad.unit},
                              {"elapsed", ad.elapsed},
                              {"length", ad.length},
                              {"closable", ad.closable()}};
    } else {
        out["showing"] = nullptr;
    }
    out["anyBanner"] = eng::AdScreen::anyBanner();
    return out;
}

}  // namespace game
