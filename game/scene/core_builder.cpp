#include "game/scene/core_builder.h"

namespace game {
void BuildCore(eng::Scene&, GameSceneRoots&, const GameSceneOptions&) {}
}  // namespace game
