// PhysicsWorld: the scene system that owns the Box2D world. Every FixedStep it pushes
// transform changes into the bodies (static and kinematic bodies follow their transforms,
// tweened kinematic ones are swept so that fast balls cannot pass through them; a moved
// dynamic body is teleported), runs one Box2D step, writes the moving bodies' poses back to
// their transforms and then delivers the contacts that began during the step.
//
// Bodies are never made or freed during the Box2D step; a body is disabled while its object is
// switched off and freed with the object. The first collider or rigid body of a scene adds the
// world when there is none yet.
#pragma once
#include <memory>
#include <vector>

#include "engine/physics/raycast_hit_2d.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of this scene, added when missing (null scene: null).
    static PhysicsWorld* Of(Scene* scene);

    void FixedStep(float dt) override;
    void OnObjectDestroyed(GameObject* go) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);  // default (0, -9.81)

    // The collision matrix (symmetric).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that collide with this one, as a mask.
    unsigned CollisionMask(int layer) const;

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    // Between Begin and End (nested pairs allowed), ray casts list the shapes their mask can meet
    // once and try them in the order the ray reaches them instead of walking the broad phase:
    // the same hits, cheaper when many rays are cast at a world that stays as it is (a bot
    // weighing its shots). Changes to shapes or layers in between are picked up.
    void BeginRaycastBatch();
    void EndRaycastBatch();
    std::vector<Collider2D*> OverlapCircle(Vec2 point, float radius, int layerMask, bool firstOnly);

    // Brings every body in line with its transform and collider settings now (queries and the
    // step do this themselves).
    void SyncTransforms();

    // True while Box2D is stepping.
    bool stepping() const;
    // Box2D bodies in the world (for tests and diagnostics).
    int bodyCount() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void Attach(Rigidbody2D* rb);
    void Attach(Collider2D* c);
    void Detach(Rigidbody2D* rb);
    void Detach(Collider2D* c);
    void Changed(GameObject* go);  // a component's state changed: refresh the body
    void Teleport(GameObject* go);  // put the body where its transform is now, no sweep
    void ForceAdded();              // a body holds a force until the end of the next step
};

}  // namespace eng
