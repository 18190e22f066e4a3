/*
 * Keeps a rigid body's settings on the component and passes them on by two routes. Velocities,
 * impulses and forces go straight to the Box2D body when there is one; type, mass, damping and the
 * other settings are stored, and Touch then asks the world to refresh the body. Getters prefer the
 * live body and fall back to the stored value or the transform. Angles are degrees at the
 * interface and radians in the fields and in Box2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace eng {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Detach(this);
}

void Rigidbody2D::OnEnable() {
    if (!world_) world_ = PhysicsWorld::Of(scene());
    if (world_) world_->Attach(this);
}

// Disabling only asks for a refresh; world_ stays set, so the next OnEnable attaches to the same
// world and the destructor can still detach.
void Rigidbody2D::OnDisable() { Touch(); }

void Rigidbody2D::Touch() {
    if (world_ && gameObject()) world_->Changed(gameObject());
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    // The stored velocities lag behind a moving body, so they are read back from it before the
    // type changes.
    if (body_) {
        velocity_ = {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
        angularVelocity_ = body_->GetAngularVelocity();
    }
    type_ = type;
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    Touch();
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Log::Warn("Rigidbody2D.SetVelocity: not a finite velocity on '" + gameObject()->name() + "'");
        return;
    }
    if (type_ == RigidbodyType2D::Static) return;
    // Stored even without a body, so a velocity set on an inactive object is not lost.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    if (!std::isfinite(degPerSecond) || type_ == RigidbodyType2D::Static) return;
    angularVelocity_ = degPerSecond * kDeg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

// Unlike a velocity, an impulse without an enabled body is dropped, not kept for later. An impulse
// of 4 on a mass of 2 adds 2 units per second.
void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (type_ != RigidbodyType2D::Dynamic || !body_ || !body_->IsEnabled()) return;
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
    body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    velocity_ = velocity();
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (type_ != RigidbodyType2D::Dynamic || !body_ || !body_->IsEnabled()) return;
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    body_->ApplyForceToCenter({force.x, force.y}, true);
    if (world_) world_->ForceAdded();
    // Calls add up: two forces of (3, 0) leave (6, 0) here.
    force_ = force_ + force;
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    Touch();
}

float Rigidbody2D::mass() const {
    if (useAutoMass_ && body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float m) {
    // Written as a negated >= so that NaN, which fails every comparison, is refused too.
    if (!(m >= 0.0001f) || !std::isfinite(m)) {
        Log::Warn("Rigidbody2D.SetMass: mass must be at least 0.0001; keeping " +
                  std::to_string(mass_));
        return;
    }
    mass_ = m;
    Touch();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    Touch();
}

void Rigidbody2D::SetBullet(bool on) {
    bullet_ = on;
    Touch();
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    Touch();
}

void Rigidbody2D::SetLinearDamping(float d) {
    linearDamping_ = d < 0 ? 0 : d;
    Touch();
}

void Rigidbody2D::SetAngularDamping(float d) {
    angularDamping_ = d < 0 ? 0 : d;
    Touch();
}

Vec2 Rigidbody2D::position() const {
    // A disabled body need not follow its object, so the transform answers for it.
    if (body_ && body_->IsEnabled()) {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    Vec3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
    Vec3 old = transform()->position();
    // The transform must move first, since Teleport places the body where the transform is; z is
    // kept because physics knows only x and y.
    transform()->SetPosition({p.x, p.y, old.z});
    if (world_) world_->Teleport(gameObject());
}

float Rigidbody2D::rotation() const {
    if (body_ && body_->IsEnabled()) return body_->GetAngle() * kRad2Deg;
    return transform()->eulerZ();
}

void Rigidbody2D::SetRotation(float deg) {
    transform()->SetEulerZ(deg);
    if (world_) world_->Teleport(gameObject());
}

}  // namespace eng
