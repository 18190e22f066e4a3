// A circle; its radius scales with the larger of the world scale's x and y.
#pragma once
#include "engine/physics/collider_2d.h"

namespace eng {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}

    float radius = 0.5f;

protected:
    bool MakeShape(Vec2 scale, physics_detail::ShapeData& out) const override;
    bool GeometryChanged() const override { return radius != builtRadius_; }
    void KeepGeometry() override { builtRadius_ = radius; }

private:
    float builtRadius_ = -1;
};

}  // namespace eng
