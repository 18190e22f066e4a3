/*
 * Builds the scaled circle: radius 0.5 at scale (-2, 1) becomes 1.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/shape_data.h"

namespace eng {

bool CircleCollider2D::MakeShape(Vec2 scale, physics_detail::ShapeData& out) const {
    float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // The negated test refuses NaN as well as a zero or negative radius.
    if (!(r > 0) || !std::isfinite(r)) return false;
    out.isCircle = true;
    out.circle.m_radius = r;
    out.circle.m_p = {offset.x * scale.x, offset.y * scale.y};
    return true;
}

}  // namespace eng
