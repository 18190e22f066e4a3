// Physics2D: queries and settings of the current scene's physics world.
//
// Layers are the objects' layers (0 to 31). Two colliders touch only if the collision matrix
// lets their layers meet (all pairs do until IgnoreLayerCollision says otherwise). Queries
// never see triggers, disabled colliders or objects switched off, and do not report a shape
// that contains the ray's origin.
#pragma once
#include <limits>
#include <vector>

#include "engine/physics/raycast_hit_2d.h"
#include "engine/scene/math.h"

namespace eng {

class Collider2D;
class PhysicsWorld;

class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An unlimited cast reaches this far.
    static constexpr float kMaxCastDistance = 1000.f;

    // The closest hit along the ray from origin in direction (any length but zero).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layerMask = kAllLayers);
    // A collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     int layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);

    // While one lives, ray casts at the current scene's world list the shapes they can meet once
    // and try those the ray reaches, nearest first (same answers; for many casts in one frame).
    class RaycastBatch {
    public:
        RaycastBatch();
        ~RaycastBatch();
        RaycastBatch(const RaycastBatch&) = delete;
        RaycastBatch& operator=(const RaycastBatch&) = delete;

    private:
        PhysicsWorld* world_;
    };

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vec2 gravity();
    static void SetGravity(Vec2 g);
};

}  // namespace eng
