// RectMask: clips the drawing of everything below its object (and presses on it) to the
// object's UIRect, as a scroll view's viewport or a text field does.
#pragma once
#include "engine/render/clip_region.h"

namespace eng {

class RectMask : public ClipRegion {
public:
    bool ClipRect(WorldRect& out) const override;
};

}  // namespace eng
