/*
 * Turns loose points into a convex polygon Box2D can take: near-duplicates are merged, the hull is
 * built, then thinned to the vertex limit and checked for area. Each stage can leave too little to
 * work with, and false is then returned before the output is touched.
 */
#include "engine/physics/shape_data.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace eng::physics_detail {

namespace {
// Twice the signed area of the triangle o, a, b: positive for a left turn at a.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

bool MakePolygon(const std::vector<b2Vec2>& input, b2PolygonShape& out) {
    std::vector<b2Vec2> pts;
    pts.reserve(input.size());
    for (b2Vec2 p : input) {
        // One bad point rejects the whole shape; NaN would also break the ordering the sort relies
        // on.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool unique = true;
        for (b2Vec2 q : pts)
            if (b2DistanceSquared(p, q) < kWeldDistance * kWeldDistance) {
                unique = false;
                break;
            }
        if (unique) pts.push_back(p);
    }
    if (pts.size() < 3) return false;

    // Monotone chain, counter-clockwise, collinear points dropped.
    std::sort(pts.begin(), pts.end(),
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f) --k;
        hull[k++] = pts[i];
    }
    // The way back builds the upper chain; t stops it from popping the finished lower one.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-9f) --k;
        hull[k++] = pts[i - 1];
    }
    // The last point repeats the first.
    hull.resize(k - 1);
    if (hull.size() < 3) return false;

    if (hull.size() > b2_maxPolygonVertices) {
        Log::Warn("PolygonCollider2D: the shape has " + std::to_string(hull.size()) +
                  " corners, more than Box2D's " + std::to_string(b2_maxPolygonVertices) +
                  "; using 8 of them");
        std::vector<b2Vec2> fewer;
        // Spreads the picks around the hull: 12 corners give indices 0, 1, 3, 4, 6, 7, 9, 10.
        for (int i = 0; i < b2_maxPolygonVertices; ++i)
            fewer.push_back(hull[i * hull.size() / b2_maxPolygonVertices]);
        hull = std::move(fewer);
    }

    float area = 0;
    for (std::size_t i = 0; i < hull.size(); ++i)
        area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    if (area * 0.5f < 1e-6f) return false;

    out.Set(hull.data(), static_cast<int32>(hull.size()));
    return out.m_count >= 3;
}

}  // namespace eng::physics_detail
