/*
 * Builds clones from recipes and hands recycled ones out again, tracking them by object id rather
 * than by pointer. clones_ records the clones made, free_ the ids waiting under each template
 * name. Recycle() queues an id, Spawn() takes it back, and OnObjectDestroyed() drops it from both.
 * The recycled flag says that the id is queued, which keeps it from being queued twice.
 */
#include "engine/pool/pool_system.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace eng {

GameObject* PoolSystem::Spawn(const Template& tmpl, Vec3 position, Transform* parent) {
    Scene* scene = scene_;
    if (!scene) {
        Log::Error("pool: no scene to spawn \"" + tmpl.name + "\" in");
        return nullptr;
    }
    if (parent && parent->gameObject()->destroyed()) {
        Log::Warn("pool: the parent of a \"" + tmpl.name + "\" clone is being destroyed; "
                  "the clone is placed at the root");
        parent = nullptr;
    }
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;

    // Reuse the most recent recycled clone that is still there and still switched off
    // (one switched on again by hand is in use and leaves the pool's care).
    auto freeIt = free_.find(tmpl.name);
    while (freeIt != free_.end() && !freeIt->second.empty()) {
        ObjectId id = freeIt->second.back();
        // Taken off before the checks, so an id that fails them is dropped and the loop always
        // ends.
        freeIt->second.pop_back();
        GameObject* go = scene->Resolve(id);
        auto cloneIt = clones_.find(id);
        if (!go || cloneIt == clones_.end()) continue;
        cloneIt->second.recycled = false;
        if (go->activeSelf()) continue;
        go->SetParent(parentObject, false);
        // The world position is set after the re-parenting, since keeping local values under a new
        // parent moves the clone.
        go->transform()->SetPosition(position);
        go->SetActive(true);
        return go;
    }

    GameObject* go = scene->CreateObject(tmpl.name, parentObject);
    go->SetActive(false);
    // Recorded before the recipe runs, so OnObjectDestroyed() finds the entry if the recipe
    // destroys the clone.
    clones_[go->id()] = Clone{tmpl.name, false};
    if (tmpl.build) tmpl.build(go);
    if (go->destroyed()) {
        Log::Error("pool: the recipe of \"" + tmpl.name + "\" destroyed its own clone");
        return nullptr;
    }
    go->transform()->SetPosition(position);
    go->SetActive(true);
    return go;
}

void PoolSystem::Recycle(GameObject* go) {
    if (!go || go->destroyed()) return;
    go->SetActive(false);
    // Looked up after the switch-off, whose handlers may change clones_. An object the pool did
    // not make stops here, already inactive.
    auto it = clones_.find(go->id());
    if (it == clones_.end() || it->second.recycled) return;
    // A handler of the switch-off may have destroyed it or switched it on again.
    if (go->destroyed() || go->activeSelf()) return;
    it->second.recycled = true;
    free_[it->second.templateName].push_back(go->id());
}

int PoolSystem::FreeCount(const std::string& templateName) const {
    auto it = free_.find(templateName);
    if (it == free_.end()) return 0;
    int n = 0;
    // The list's size would count too many: with three ids queued and one of those clones switched
    // on by hand, the result is 2.
    for (ObjectId id : it->second) {
        GameObject* go = scene_ ? scene_->Resolve(id) : nullptr;
        if (go && !go->activeSelf()) ++n;
    }
    return n;
}

bool PoolSystem::Owns(const GameObject* go) const {
    return go && !go->destroyed() && clones_.count(go->id()) > 0;
}

void PoolSystem::OnObjectDestroyed(GameObject* go) {
    auto it = clones_.find(go->id());
    if (it == clones_.end()) return;
    if (it->second.recycled) {
        auto freeIt = free_.find(it->second.templateName);
        if (freeIt != free_.end()) std::erase(freeIt->second, go->id());
    }
    clones_.erase(it);
}

}  // namespace eng
