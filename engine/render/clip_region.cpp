/*
 * Finds the rectangle to clip an object to by intersecting the active regions on it and its
 * ancestors. ClipFor() asks the regions at the time of the call; ClipSet::Build() stores one
 * scene's rectangles and For() answers from them. Build() must therefore run again after a region
 * moves, is switched or is destroyed.
 */
#include "engine/render/clip_region.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace eng {

namespace {

std::vector<ClipRegion*>& Regions() {
    static std::vector<ClipRegion*> all;
    return all;
}

// While any is false, acc holds nothing meaningful, so the first rectangle replaces it instead of
// being intersected with it.
void Intersect(WorldRect& acc, const WorldRect& r, bool& any) {
    if (!any) {
        acc = r;
        any = true;
        return;
    }
    acc.xMin = std::max(acc.xMin, r.xMin);
    acc.yMin = std::max(acc.yMin, r.yMin);
    acc.xMax = std::min(acc.xMax, r.xMax);
    acc.yMax = std::min(acc.yMax, r.yMax);
}

// An empty intersection stays empty rather than turning inside out.
void Normalize(WorldRect& r) {
    // Spans 0..4 and 6..9 intersect to xMin 6 and xMax 4; raising xMax to 6 gives width 0 instead
    // of -2.
    r.xMax = std::max(r.xMax, r.xMin);
    r.yMax = std::max(r.yMax, r.yMin);
}

}  // namespace

ClipRegion::ClipRegion() { Regions().push_back(this); }

ClipRegion::~ClipRegion() {
    auto& all = Regions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool ClipRegion::Any() { return !Regions().empty(); }

// When the result is false, out is left as the caller passed it.
bool ClipRegion::ClipFor(const GameObject* go, WorldRect& out) {
    if (Regions().empty()) return false;
    bool any = false;
    for (const GameObject* g = go; g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* region = dynamic_cast<const ClipRegion*>(c.get());
            if (!region || !region->isActiveAndEnabled()) continue;
            WorldRect r;
            if (region->ClipRect(r)) Intersect(out, r, any);
        }
    }
    if (any) Normalize(out);
    return any;
}

void ClipSet::Build(const Scene* scene) {
    regions_.clear();
    for (ClipRegion* region : Regions()) {
        GameObject* go = region->gameObject();
        if (!go || go->scene() != scene || go->destroyed() || !region->isActiveAndEnabled())
            continue;
        WorldRect r;
        if (region->ClipRect(r)) regions_.emplace_back(go, r);
    }
}

bool ClipSet::For(const GameObject* go, WorldRect& out) const {
    if (regions_.empty()) return false;
    bool any = false;
    // An object may carry several regions, so the whole list is checked at each ancestor. The
    // order does not matter to an intersection.
    for (const GameObject* g = go; g; g = g->parent())
        for (auto& [owner, r] : regions_)
            if (owner == g) Intersect(out, r, any);
    if (any) Normalize(out);
    return any;
}

}  // namespace eng
