// PoolSystem: the scene system behind Pool (pool.h). It remembers which template made each
// clone and keeps the recycled clones of each template for reuse.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {

class Transform;

class PoolSystem : public SceneSystem {
public:
    explicit PoolSystem(Scene* scene = Scene::Current()) : scene_(scene) {}

    GameObject* Spawn(const Template& tmpl, Vec3 position, Transform* parent);
    void Recycle(GameObject* go);

    // Recycled clones of this template that are waiting for a Spawn.
    int FreeCount(const std::string& templateName) const;
    // True for a clone made by the pool (in use or recycled).
    bool Owns(const GameObject* go) const;

    void OnObjectDestroyed(GameObject* go) override;

private:
    struct Clone {
        std::string templateName;
        bool recycled = false;
    };
    std::unordered_map<ObjectId, Clone> clones_;
    std::unordered_map<std::string, std::vector<ObjectId>> free_;  // most recent last
    Scene* scene_ = nullptr;
};

}  // namespace eng
