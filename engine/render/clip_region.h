// ClipRegion: a component that clips the drawing of every renderer on its object and below to
// a world rectangle (the interface's masks derive from it). Nested regions intersect.
#pragma once
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace eng {

class GameObject;
class Scene;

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

// The active clip regions of a scene with their rectangles, gathered once (per drawn frame) so
// that finding each renderer's clip is a short walk up its ancestors.
class ClipSet {
public:
    void Build(const Scene* scene);
    bool empty() const { return regions_.empty(); }
    // As ClipRegion::ClipFor, from the gathered rectangles.
    bool For(const GameObject* go, WorldRect& out) const;

private:
    std::vector<std::pair<const GameObject*, WorldRect>> regions_;
};

}  // namespace eng
