// Rigidbody2D: puts its object under the physics world's control. One Box2D body per object
// carries the rigid body and every collider on the same object.
//
// Dynamic bodies move by velocity, impulses and contacts and write their pose back to the
// transform after each step; kinematic bodies move only by their velocity or by the transform
// (a tween); static ones only by the transform. Setting the transform's position (or calling
// SetPosition) teleports the body, keeping its velocity.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/math.h"

class b2Body;

namespace eng {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(RigidbodyType2D type) : type_(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetKinematic(bool kinematic);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    // An instantaneous change of momentum at the centre of mass (dynamic bodies only).
    void AddImpulse(Vec2 impulse);
    // A force applied over the next step at the centre of mass (dynamic bodies only).
    void AddForce(Vec2 force);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    // The body's mass: the explicit value (1 unless set), or the colliders' area times their
    // density when useAutoMass is on.
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    // Bullets get continuous collision against everything, moving bodies included.
    bool isBullet() const { return bullet_; }
    void SetBullet(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float d);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float d);

    // The body's world position and rotation (degrees). Setting them moves the body and the
    // transform at once.
    Vec2 position() const;
    void SetPosition(Vec2 p);
    float rotation() const;
    void SetRotation(float deg);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Touch();  // tell the world the body's settings changed

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.f;
    float mass_ = 1.f;
    bool useAutoMass_ = false;
    bool bullet_ = false;
    bool freezeRotation_ = false;
    float linearDamping_ = 0.f;
    float angularDamping_ = 0.05f;
    // Kept while there is no body (inactive object) and handed to it when it is made.
    Vec2 velocity_{};
    float angularVelocity_ = 0.f;  // radians per second
    Vec2 force_{};  // added since the last step (the world's own sweep applies it)

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
};

}  // namespace eng
