// TestTrigger: a laser detector under another name; it behaves exactly like DetectLaze.
#pragma once
#include "game/board/detect_laze.h"

namespace game {

class TestTrigger : public DetectLaze {};

}  // namespace game
