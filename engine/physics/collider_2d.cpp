/*
 * Connects a collider to its scene's physics world, which it looks up once and keeps for
 * attaching, reporting changes and detaching.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/game_object.h"

namespace eng {

Collider2D::~Collider2D() {
    if (world_) world_->Detach(this);
}

void Collider2D::OnEnable() {
    if (!world_) world_ = PhysicsWorld::Of(scene());
    if (world_) world_->Attach(this);
}

void Collider2D::OnDisable() {
    if (world_ && gameObject()) world_->Changed(gameObject());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The search resumes at rbSeen_, so components already examined are not cast again, and a body
    // added later is still found.
    if (attachedRb_ || !gameObject()) return attachedRb_;
    const auto& comps = gameObject()->components();
    for (; rbSeen_ < comps.size(); ++rbSeen_)
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comps[rbSeen_].get())) return attachedRb_ = rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!world_) return false;
    // Brings the world up to date with moved objects before testing the point.
    world_->SyncTransforms();
    return fixture_ && fixture_->GetBody()->IsEnabled() && fixture_->TestPoint({p.x, p.y});
}

Transform* Collision2D::transform() const { return gameObject ? gameObject->transform() : nullptr; }
Transform* RaycastHit2D::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

}  // namespace eng
