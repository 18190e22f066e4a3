// A convex polygon of 3 to 8 points in the object's local space (the convex hull of the points
// is used; extra points past 8 are dropped with a log line).
#pragma once
#include <vector>

#include "engine/physics/collider_2d.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> pts) : points(std::move(pts)) {}

    std::vector<Vec2> points;

protected:
    bool MakeShape(Vec2 scale, physics_detail::ShapeData& out) const override;
    bool GeometryChanged() const override { return points != builtPoints_; }
    void KeepGeometry() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_;
};

}  // namespace eng
