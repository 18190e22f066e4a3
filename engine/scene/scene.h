// Scene: owns every GameObject, runs the frame in a fixed order and hosts the engine's
// systems (physics, tweens, drawing, the store...). One scene is current at a time.
//
// Frame order: input (PreFrame), fixed steps (FixedStep at 0.02 s of scaled time), Update,
// routines and named delayed calls, AfterRoutines (tweens), LateUpdate, end-of-frame waits,
// destruction, EndFrame (the store's commit), then Draw when asked.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/hook.h"

namespace eng {

// An engine service that takes part in the frame. Systems run each phase in the order added.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void PreFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterRoutines() {}
    virtual void EndFrame() {}
    virtual void Draw() {}
    // An object is about to be freed (end of frame or scene teardown).
    virtual void OnObjectDestroyed(GameObject*) {}
};

class Scene {
public:
    // Building a scene makes it current and resets every registered static state and the time.
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return current_; }
    // The live scene with this serial (every scene gets a new one), or null once it is gone.
    static Scene* FromSerial(std::uint64_t serial);
    std::uint64_t serial() const { return serial_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object and its children; they leave at the end of the frame.
    void Destroy(GameObject* go);
    // The object with this id if it exists and is not being destroyed.
    GameObject* Resolve(ObjectId id) const;
    // The same through the object's handle (GameObject::handle()): one look into a flat table.
    GameObject* Resolve(ObjectId id, std::uint32_t handle) const {
        if (handle >= handles_.size()) return nullptr;
        const Handle& h = handles_[handle];
        return h.id == id ? h.go : nullptr;
    }

    // By name anywhere in the tree (depth first, inactive objects included), or by a path
    // "Root/Child/Leaf" from a root object when the text holds a '/'.
    GameObject* Find(std::string_view nameOrPath) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Runs one frame of the given unscaled length.
    void Frame(float unscaledDt, bool draw = false);
    // Runs only the drawing phase.
    void DrawNow();

    template <class T, class... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        systemIndex_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Routines and delayed calls (used through Component).
    RoutineId StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component* owner);
    void AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                   std::function<void()> fn);
    void CancelInvokes(Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string& name) const;
    std::size_t routineCount() const;

    // Raised after the end-of-frame waits, before destruction and the store's commit.
    Hook<> onEndOfFrame;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle h;
        bool dead = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool dead = false;
    };

    void Register(Component* c);
    // What the frame loops still have to call on a component (flags of LoopBits).
    static constexpr std::uint8_t kRunUpdate = 1;  // Start or Update
    static constexpr std::uint8_t kRunLate = 2;    // LateUpdate
    static std::uint8_t LoopFlags(const Component* c) {
        if (!c->live_) return 0;
        return static_cast<std::uint8_t>(((!c->started_ || !c->noUpdate_) ? kRunUpdate : 0) |
                                         (c->noLateUpdate_ ? 0 : kRunLate));
    }
    // Keeps the frame loops' list of live components in step with the component.
    void NoteLive(Component* c) {
        if (c->index_ < components_.size() && components_[c->index_] == c)
            live_.Set(c->index_, LoopFlags(c));
    }
    void OnComponentsLive(GameObject* go, bool live);  // hierarchy activation changed
    void RunUpdate();
    void ResumeRoutine(RoutineEntry& e);
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void FlushDestroyed();
    void FreeTree(GameObject* go);
    void Compact();

    static inline Scene* current_ = nullptr;
    static inline std::uint64_t nextSerial_ = 0;
    std::uint64_t serial_;
    std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects_;
    // What a handle stands for: the object's id, and the object while it lives and is not
    // being destroyed (null from Destroy on). Freed handles are handed out again; a later
    // object's id never matches an old reference.
    struct Handle {
        ObjectId id = 0;
        GameObject* go = nullptr;
    };
    std::vector<Handle> handles_;
    std::vector<std::uint32_t> freeHandles_;
    void MarkDestroyPending(GameObject* go);
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null once freed
    // One byte per entry of components_: the loops it is live for (LoopFlags; 0 when switched
    // off). The update loops walk these bytes instead of touching thousands of switched-off
    // pooled components, or live ones that do not update.
    // One bit per entry and loop, 64 entries to a word.
    struct LoopBits {
        std::vector<std::uint64_t> words[2];  // [0] kRunUpdate, [1] kRunLate
        void Set(std::size_t i, std::uint8_t flags) {
            for (int k = 0; k < 2; ++k) {
                std::uint64_t bit = std::uint64_t{1} << (i & 63);
                if (flags & (1u << k))
                    words[k][i >> 6] |= bit;
                else
                    words[k][i >> 6] &= ~bit;
            }
        }
        void Resize(std::size_t n) {
            for (auto& w : words) w.assign((n + 63) / 64, 0);
        }
        void Grow(std::size_t n) {
            for (auto& w : words) w.resize((n + 63) / 64, 0);
        }
        // The first entry at or after i with this loop flag, or n.
        std::size_t Next(std::uint8_t flag, std::size_t i, std::size_t n) const {
            const std::vector<std::uint64_t>& w = words[flag == kRunUpdate ? 0 : 1];
            std::size_t word = i >> 6;
            if (word >= w.size()) return n;
            std::uint64_t bits = w[word] & (~std::uint64_t{0} << (i & 63));
            while (!bits) {
                if (++word >= w.size()) return n;
                bits = w[word];
            }
            std::size_t found = (word << 6) + static_cast<std::size_t>(__builtin_ctzll(bits));
            return found < n ? found : n;
        }
    };
    LoopBits live_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemIndex_;
    ObjectId nextId_ = 0;
    RoutineId nextRoutine_ = 0;
    float fixedAccumulator_ = 0;
    bool tearingDown_ = false;
    std::size_t freedSlots_ = 0;  // null entries in components_
    std::vector<std::unique_ptr<GameObject>> graveyard_;
};

// A handle to an object that may die: Get() is null once it is destroyed, or once its whole
// scene is gone (a later scene's objects are never mistaken for it).
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* go)
        : id_(go ? go->id() : 0),
          handle_(go ? go->handle() : 0),
          scene_(go && go->scene() ? go->scene()->serial() : 0) {}
    GameObject* Get() const {
        if (!id_) return nullptr;
        Scene* s = Scene::FromSerial(scene_);
        return s ? s->Resolve(id_, handle_) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_ = 0;
    std::uint32_t handle_ = 0;
    std::uint64_t scene_ = 0;  // serial of the scene
};

// A handle to a component whose object may die.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : obj_(c ? c->gameObject() : nullptr), ptr_(c) {}
    T* Get() const { return obj_.Get() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Asks the processor to start loading the component (a hint for long walks over
    // references; the component is not touched and may be gone).
    void Prefetch() const { __builtin_prefetch(ptr_); }

private:
    ObjectRef obj_;
    T* ptr_ = nullptr;
};

}  // namespace eng
