// PointerEvent: what an interface control is told about the pointer gesture it took.
#pragma once
#include "engine/scene/math.h"

namespace eng {

struct PointerEvent {
    Vec2 screen;        // the pointer now, screen pixels (origin bottom-left)
    Vec2 world;         // the pointer now, world units
    Vec2 pressWorld;    // where the gesture started, world units
    Vec2 delta;         // world movement since the last event of this gesture
};

}  // namespace eng
