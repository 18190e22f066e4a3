#include "game/scene/board_builder.h"

namespace game {
void BuildBoard(eng::Scene&, GameSceneRoots&, const GameSceneOptions&) {}
}  // namespace game
