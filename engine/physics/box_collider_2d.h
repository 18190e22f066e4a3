// An axis-aligned box in the object's local space (it turns with the object).
#pragma once
#include "engine/physics/collider_2d.h"

namespace eng {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s) : size(s) {}

    Vec2 size{1, 1};  // full width and height before scale

protected:
    bool MakeShape(Vec2 scale, physics_detail::ShapeData& out) const override;
    bool GeometryChanged() const override { return !(size == builtSize_); }
    void KeepGeometry() override { builtSize_ = size; }

private:
    Vec2 builtSize_{-1, -1};
};

}  // namespace eng
