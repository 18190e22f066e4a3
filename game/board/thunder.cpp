#include "game/board/thunder.h"

namespace game {

void Thunder::ThunderDone() {}

}  // namespace game
