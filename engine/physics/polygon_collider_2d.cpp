/*
 * Moves the points by the offset, then scales them, and leaves the hull to MakePolygon, whose
 * false result means no usable polygon.
 */
#include "engine/physics/polygon_collider_2d.h"

#include "engine/physics/shape_data.h"

namespace eng {

bool PolygonCollider2D::MakeShape(Vec2 scale, physics_detail::ShapeData& out) const {
    std::vector<b2Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) pts.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
    out.isCircle = false;
    return physics_detail::MakePolygon(pts, out.polygon);
}

}  // namespace eng
