#include "game/scene/balls_builder.h"

namespace game {
void BuildBalls(eng::Scene&, GameSceneRoots&, const GameSceneOptions&) {}
}  // namespace game
