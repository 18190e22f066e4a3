// Component: behaviour attached to a GameObject, with the engine's lifecycle:
// Awake when created (or when its object first becomes active), OnEnable each time it becomes
// active in the hierarchy, Start once before its first Update, Update every frame, LateUpdate
// after every frame, OnDisable, OnDestroy. Owns its routines and named delayed calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/time/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

using RoutineId = std::uint64_t;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing and tell the scene so: a component that does not override
    // Update or LateUpdate is not visited by that loop again (so an override must not call them).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, delivered after the physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}

    // Routines: run at once to the first wait; end when this object is switched off or destroyed.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Named delayed and repeating calls in scaled time.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

protected:
    // For a LateUpdate that has nothing to do until something changes: the scene stops calling
    // it (from after the current call) until ResumeLateUpdate.
    void PauseLateUpdate() { noLateUpdate_ = true; }
    void ResumeLateUpdate();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool noUpdate_ = false;      // Update is the base one
    bool noLateUpdate_ = false;  // LateUpdate is the base one
    std::uint32_t index_ = 0;  // in the scene's component list
    void SetLive(bool on);
};

}  // namespace eng
