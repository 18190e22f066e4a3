// The game's fields in the driver's state answer, and the autoplay run's figures.
#include "game/scene/game_scene.h"

namespace game {

void DescribeGameState(nlohmann::ordered_json&) {}

bool AutoplayFinished() { return true; }

nlohmann::ordered_json AutoplaySummary() { return nlohmann::ordered_json::object(); }

}  // namespace game
