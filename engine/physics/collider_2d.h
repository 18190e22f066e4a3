// Collider2D: the shape of an object for contacts and queries. The shape is given in the
// object's local space and follows the object's world scale (lossyScale), rotation and
// position; changes of the fields below or of the scale are picked up before the next
// physics step or query.
//
// A collider without a Rigidbody2D on its object is a static collider: it stays where its
// transform is and moves with it (tweens move it). A trigger (isTrigger) is a sensor: it never
// stops anything and reports OnTriggerEnter2D to both objects; a solid collider reports
// OnCollisionEnter2D. Disabling the component takes the shape out of the world.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

class b2Fixture;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail {
struct ShapeData;
}

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0.f;  // restitution, 0 to 1
    float density = 1.f;     // used when the rigid body computes its mass from the shapes

    // The rigid body on the same object, if any.
    Rigidbody2D* attachedRigidbody() const;
    // True if the world point lies inside the shape as it is in the world now.
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    // Builds the shape in body space for this world scale; false if it would be degenerate.
    virtual bool MakeShape(Vec2 scale, physics_detail::ShapeData& out) const = 0;
    // True if the subclass's own geometry fields differ from what was last built.
    virtual bool GeometryChanged() const = 0;
    // Remembers the subclass's geometry fields as built.
    virtual void KeepGeometry() = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    bool degenerate_ = false;  // the last build had no valid shape
    // What the fixture was built from.
    Vec2 builtOffset_{};
    Vec2 builtScale_{};
    bool builtTrigger_ = false;
    float builtFriction_ = 0, builtBounciness_ = 0, builtDensity_ = 0;
    // attachedRigidbody's answer: an object's components are only ever added, so the first rigid
    // body found stays the first, and only components added since need a look.
    mutable Rigidbody2D* attachedRb_ = nullptr;
    mutable std::size_t rbSeen_ = 0;  // components looked at so far
};

}  // namespace eng
