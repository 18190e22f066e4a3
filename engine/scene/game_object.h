// GameObject: a node of the scene tree with a name, tag, layer, active flag, a Transform,
// components and ordered children.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;
using ObjectId = std::uint64_t;

class GameObject {
public:
    GameObject(Scene* scene, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId id() const { return id_; }
    // The object's place in its scene's handle table (reused once the object is freed).
    std::uint32_t handle() const { return handle_; }
    Scene* scene() const { return scene_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Asks the processor to start loading the object and its transform (a hint for long walks
    // over objects; nothing changes).
    void Prefetch() const {
        const char* at = reinterpret_cast<const char*>(this);
        __builtin_prefetch(at);
        __builtin_prefetch(reinterpret_cast<const char*>(&transform_));
        __builtin_prefetch(reinterpret_cast<const char*>(&transform_) + sizeof(Transform) - 1);
    }
    // True once Destroy was called (the object still exists until the end of the frame).
    bool destroyed() const { return destroyPending_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto p = GetComponent<T>()) return p;
        for (auto* ch : transform_.children()) {
            GameObject* g = ch->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (auto p = g->GetComponentInChildren<T>(includeInactive)) return p;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto* ch : transform_.children()) {
            GameObject* g = ch->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            g->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by index, name or path below this object.
    GameObject* GetChild(int i) const;
    GameObject* Find(std::string_view path) const;
    GameObject* parent() const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive();  // after a change of own flag or of the parent

    Scene* scene_;
    ObjectId id_;
    std::uint32_t handle_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return go_ ? go_->GetComponent<T>() : nullptr;
}

}  // namespace eng
