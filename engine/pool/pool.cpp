/*
 * Forwards static calls to the PoolSystem of the current scene, so each scene keeps its own clones
 * and free lists. Without a current scene an error is logged and the caller gets null, 0 or false,
 * or Recycle does nothing.
 */
#include "engine/pool/pool.h"

#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace eng {

PoolSystem* Pool::System() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("pool: no current scene");
        return nullptr;
    }
    if (auto* s = scene->GetSystem<PoolSystem>()) return s;
    return scene->AddSystem<PoolSystem>(scene);
}

GameObject* Pool::Spawn(const Template& tmpl, Vec3 position, Transform* parent) {
    PoolSystem* s = System();
    return s ? s->Spawn(tmpl, position, parent) : nullptr;
}

void Pool::Recycle(GameObject* go) {
    if (PoolSystem* s = System()) s->Recycle(go);
}

int Pool::FreeCount(const std::string& templateName) {
    PoolSystem* s = System();
    return s ? s->FreeCount(templateName) : 0;
}

bool Pool::Owns(const GameObject* go) {
    PoolSystem* s = System();
    return s && s->Owns(go);
}

}  // namespace eng
