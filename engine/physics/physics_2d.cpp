/*
 * Forwards static queries and settings to the physics world of whichever scene is current at the
 * call. That world is made on first use, so gravity and ignored layer pairs belong to one scene
 * and do not carry over to the next. Without a scene, queries return an empty result and setters
 * do nothing.
 */
#include "engine/physics/physics_2d.h"

#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Of(Scene::Current());
    if (!w) Log::Warn(std::string("Physics2D.") + what + ": there is no scene");
    return w;
}
}  // namespace

// Keeps the world found here, so the destructor lowers the same world's batch depth even if the
// current scene has changed since.
Physics2D::RaycastBatch::RaycastBatch() : world_(PhysicsWorld::Of(Scene::Current())) {
    if (world_) world_->BeginRaycastBatch();
}

Physics2D::RaycastBatch::~RaycastBatch() {
    if (world_) world_->EndRaycastBatch();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsWorld* w = World("Raycast");
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
    PhysicsWorld* w = World("OverlapCircle");
    if (!w) return nullptr;
    // Passing true stops the search at the first overlap in tree order, which need not be the
    // nearest.
    auto all = w->OverlapCircle(point, radius, layerMask, true);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
    PhysicsWorld* w = World("OverlapCircleAll");
    return w ? w->OverlapCircle(point, radius, layerMask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    PhysicsWorld* w = World("OverlapPoint");
    if (!w) return nullptr;
    // Radius 0 makes the world test the point itself against each shape.
    auto all = w->OverlapCircle(point, 0.f, layerMask, true);
    return all.empty() ? nullptr : all.front();
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(a, b);
}

Vec2 Physics2D::gravity() {
    PhysicsWorld* w = World("gravity");
    // The same gravity a new world starts with.
    return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 g) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(g);
}

}  // namespace eng
