// ClipRegion: a component that clips the drawing of every renderer on its object and below to
// a world rectangle (the interface's masks derive from it). Nested regions intersect.
#pragma once
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace eng {

class GameObject;

class ClipRegion : public Component {
public:
    ClipRegion();
    ~ClipRegion() override;

    // The world rectangle to clip to now; false: no clipping from this region.
    virtual bool ClipRect(WorldRect& out) const = 0;

    // The intersection of the active regions on this object and its ancestors; false when none
    // applies. `out` may be empty (nothing shows).
    static bool ClipFor(const GameObject* go, WorldRect& out);
    // Whether any region is alive (drawing skips the ancestor walk when none is).
    static bool Any();
};

}  // namespace eng
