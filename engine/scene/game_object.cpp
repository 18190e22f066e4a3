/*
 * Attaches components, keeps the effective active flag in step with the ancestors and forwards
 * hierarchy calls to the embedded transform. A flag change travels down the tree: the scene
 * switches this object's components first, then the children recompute their own flags. The walk
 * stops at an object whose flag comes out unchanged.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, ObjectId id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Awake, since Component::GetComponent gives null without an owner.
    raw->go_ = this;
    components_.push_back(std::move(c));
    scene_->Register(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component, or switched the object off or on again, so the
        // state is read afresh; live_ prevents a second OnEnable.
        if (raw->enabled_ && !raw->live_ && activeInHierarchy_) {
            raw->SetLive(true);
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    GameObject* p = parent();
    // Under an inactive parent this stays false, so SetActive(true) there changes only
    // activeSelf_.
    bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->OnComponentsLive(this, now);
    // A handler above may have changed things again; children follow the present state.
    auto kids = transform_.children();
    for (auto* ch : kids) ch->go_->RefreshHierarchyActive();
}

GameObject* GameObject::GetChild(int i) const {
    Transform* t = transform_.GetChild(i);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    transform_.SetParent(parent ? parent->transform() : nullptr, worldPositionStays);
}

}  // namespace eng
