// The ads: both ad networks' components, and the overlay that shows the ad on screen.
#pragma once
#include <nlohmann/json.hpp>

#include "game/scene/game_scene.h"

namespace game {

void BuildAds(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);

// The ads' part of the driver's state answer: each network's start-up, what is loaded, the ad
// on screen, the banners, the pending reward and BallId.
nlohmann::ordered_json DescribeAds();

}  // namespace game
