/*
 * Builds the box polygon from the scaled size and offset, in half extents: width 2 at scale -3
 * gives 3.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/physics/shape_data.h"

namespace eng {

bool BoxCollider2D::MakeShape(Vec2 scale, physics_detail::ShapeData& out) const {
    float hx = std::fabs(size.x * scale.x) * 0.5f;
    float hy = std::fabs(size.y * scale.y) * 0.5f;
    // Written as negated comparisons so that NaN is refused along with boxes too thin.
    if (!(hx > physics_detail::kWeldDistance) || !(hy > physics_detail::kWeldDistance) ||
        !std::isfinite(hx) || !std::isfinite(hy))
        return false;
    out.isCircle = false;
    out.polygon.SetAsBox(hx, hy, {offset.x * scale.x, offset.y * scale.y}, 0.f);
    return true;
}

}  // namespace eng
