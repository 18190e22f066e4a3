/*
 * Drives the frame, owns the objects and runs the components' routines and delayed calls.
 * Destruction has two stages: Destroy marks and queues, and FlushDestroyed runs the handlers and
 * unlinks the objects after the end-of-frame work. Handlers may add components, routines or calls
 * at any point, so those lists are walked by index, and stopping something only marks its entry.
 * Freed components leave null slots that Compact closes later, and the bits in live_ must match
 * those slots throughout.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/static_reset.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// A function-local static is built on first use, so a scene created during static initialisation
// still finds the list ready.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

// The serial is incremented before use, so the first scene gets 1 and 0 stays free to mean no
// scene.
Scene::Scene() : serial_(++nextSerial_) {
    Time::Reset();
    StaticReset::RunAll();
    current_ = this;
    LiveScenes().push_back(this);
}

Scene* Scene::FromSerial(std::uint64_t serial) {
    if (serial == 0) return nullptr;
    // The usual case is answered here without walking the list.
    if (current_ && current_->serial_ == serial) return current_;
    for (Scene* s : LiveScenes())
        if (s->serial_ == serial) return s;
    return nullptr;
}

Scene::~Scene() {
    // Set first, because FreeTree then skips OnDisable and OnDestroy and leaves the objects in
    // objects_.
    tearingDown_ = true;
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    invokes_.clear();
    // Free the tree from the roots; systems see every object leave, then go themselves.
    auto roots = roots_;
    // FreeTree removes each root from roots_, so the loop walks a copy.
    for (auto* go : roots) FreeTree(go);
    objects_.clear();
    // Systems go in reverse order of creation (later ones may use earlier ones).
    while (!systems_.empty()) {
        SceneSystem* last = systems_.back().get();
        // The index entry goes before the system itself, so GetSystem cannot return it while it is
        // being destroyed. One system may be found by value here because the map is keyed by type.
        std::erase_if(systemIndex_, [last](const auto& kv) { return kv.second == last; });
        systems_.pop_back();
    }
    // A newer scene may have become current meanwhile and must stay so.
    if (current_ == this) current_ = nullptr;
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    ObjectId id = ++nextId_;
    auto go = std::make_unique<GameObject>(this, id, std::move(name));
    GameObject* raw = go.get();
    objects_.emplace(id, std::move(go));
    if (freeHandles_.empty()) {
        raw->handle_ = static_cast<std::uint32_t>(handles_.size());
        handles_.push_back({id, raw});
    } else {
        // Slots are reused but ids are not. If object 5 leaves slot 2 and object 9 takes it,
        // Resolve(5, 2) finds id 9 there and returns null.
        raw->handle_ = freeHandles_.back();
        freeHandles_.pop_back();
        handles_[raw->handle_] = {id, raw};
    }
    if (parent) {
        raw->transform_.parent_ = parent->transform();
        parent->transform()->children_.push_back(&raw->transform_);
        // The new object has no components to notify, so the flag can simply be copied from the
        // parent.
        raw->activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void Scene::Destroy(GameObject* go) {
    // The pending flag makes a repeated call harmless, so an object is queued at most once.
    if (!go || go->destroyPending_) return;
    MarkDestroyPending(go);
    for (auto* ch : go->transform()->children()) Destroy(ch->gameObject());
    pendingDestroy_.push_back(go);
}

void Scene::MarkDestroyPending(GameObject* go) {
    go->destroyPending_ = true;
    // The slot keeps its id but loses its pointer, so ObjectRef::Get gives null from now on,
    // although the object exists until the flush.
    handles_[go->handle_].go = nullptr;
}

GameObject* Scene::Resolve(ObjectId id) const {
    auto it = objects_.find(id);
    if (it == objects_.end() || it->second->destroyPending_) return nullptr;
    return it->second.get();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        auto slash = nameOrPath.find('/');
        std::string_view root = nameOrPath.substr(0, slash);
        // Several roots may share a name; when the rest of the path is not found under one, the
        // next is tried.
        for (auto* r : roots_)
            if (r->name() == root && !r->destroyed())
                if (auto* f = r->Find(nameOrPath.substr(slash + 1))) return f;
        return nullptr;
    }
    // Pushing in reverse makes the stack pop in sibling order: roots A and B, with C under A, are
    // visited as A, C, B.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping a destroyed object also skips everything below it.
        if (g->destroyed()) continue;
        if (g->name() == nameOrPath) return g;
        auto& kids = g->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return nullptr;
}

void Scene::OnComponentsLive(GameObject* go, bool live) {
    // The size is read again on each pass because a handler may attach components.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (live) {
            if (!go->activeInHierarchy_) return;  // switched off again by a handler
            if (!c->awoken_) {
                // Set before the call, so a handler that toggles the object cannot cause a second
                // Awake.
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->live_ && go->activeInHierarchy_) {
                c->SetLive(true);
                c->OnEnable();
            }
        } else {
            if (c->live_) {
                c->SetLive(false);
                c->OnDisable();
            }
            // Switching off ends routines and delayed calls for good, even those of disabled
            // components; switching on again does not restart them.
            StopRoutinesOf(c);
            CancelInvokes(c, nullptr);
        }
    }
}

void Scene::Frame(float unscaledDt, bool draw) {
    // With several scenes alive, the one running its frame becomes current.
    current_ = this;
    Time::BeginFrame(unscaledDt);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreFrame();

    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    // Whole steps are taken and the remainder is carried over: 0.05 s at a step of 0.02 s runs two
    // steps and keeps 0.01 s. The small tolerance stops rounding from delaying a step that is due.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        // At most 12 steps run in a frame. With 1 s accumulated and a 0.02 s step, 0.24 s is
        // simulated and the rest is discarded.
        if (++steps > 12) {  // far behind: drop the rest rather than spiral
            fixedAccumulator_ = 0;
            break;
        }
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(Time::fixedDeltaTime);
    }

    RunUpdate();
    RunRoutines(false);
    RunInvokes();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines();

    std::size_t n = components_.size();
    for (std::size_t i = live_.Next(kRunLate, 0, n); i < n;
         i = live_.Next(kRunLate, i + 1, n)) {
        Component* c = components_[i];
        // A component enabled after RunUpdate has not had Start yet, so its LateUpdate waits as
        // well.
        if (!c || !c->live_ || !c->started_ || c->go_->destroyPending_) continue;
        c->LateUpdate();
        // Once noLateUpdate_ is set, rewriting the bits takes the component out of this loop for
        // later frames.
        if (c->noLateUpdate_ && components_[i] == c) live_.Set(i, LoopFlags(c));
    }
    RunRoutines(true);
    onEndOfFrame.Invoke();
    FlushDestroyed();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    if (draw) DrawNow();
}

void Scene::DrawNow() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw();
}

void Scene::RunUpdate() {
    // Components added during this phase start next frame.
    std::size_t n = components_.size();
    for (std::size_t i = live_.Next(kRunUpdate, 0, n); i < n;
         i = live_.Next(kRunUpdate, i + 1, n)) {
        Component* c = components_[i];
        if (!c || !c->live_ || c->go_->destroyPending_) continue;
        if (!c->started_) {
            // Start runs once, at the first update in which the component is live, and not when it
            // is attached.
            c->started_ = true;
            c->Start();
            // Start may have switched its own component off.
            if (!c->live_) continue;
        }
        c->Update();
        if (c->noUpdate_ && components_[i] == c) live_.Set(i, LoopFlags(c));
    }
}

RoutineId Scene::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    // An empty routine yields 0, an id no real routine gets since counting starts at 1.
    if (!h) return 0;
    RoutineId id = ++nextRoutine_;
    // The entry must be listed before the first resume, because ResumeRoutine looks it up by id
    // afterwards to free a finished routine.
    routines_.push_back({id, owner, h});
    // Run to the first wait now, as callers expect.
    std::size_t idx = routines_.size() - 1;
    RoutineEntry& e = routines_[idx];
    ResumeRoutine(e);
    return id;
}

void Scene::ResumeRoutine(RoutineEntry& entry) {
    // The vector may grow while the routine runs: keep the handle, not the reference.
    Routine::Handle h = entry.h;
    RoutineId id = entry.id;
    h.promise().wait = {};
    h.resume();
    for (auto& e : routines_) {
        if (e.id != id) continue;
        // A routine stopped during its own run was only marked dead; it is suspended again by now,
        // so its frame can be destroyed.
        if (h.done() || e.dead) {
            h.destroy();
            e.h = {};
            e.dead = true;
        }
        break;
    }
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id && !e.dead) {
            // Only marked, because the routine may be the one calling this, and destroying a
            // running coroutine is undefined behaviour.
            e.dead = true;
        }
}

void Scene::StopRoutinesOf(Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner) e.dead = true;
}

std::size_t Scene::routineCount() const {
    std::size_t n = 0;
    for (auto& e : routines_)
        if (!e.dead) ++n;
    return n;
}

void Scene::RunRoutines(bool endOfFrame) {
    // Routines started during this pass have already run to their first wait, so they are left for
    // a later pass.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || !e.h) continue;
        WaitState& w = e.h.promise().wait;
        // Every wait but EndOfFrame lasts at least into the next frame's routine phase, even
        // for a routine that started waiting earlier in this frame.
        bool laterFrame = Time::frameCount() > w.frame;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame: ready = endOfFrame; break;
            case WaitKind::None: ready = !endOfFrame; break;
            case WaitKind::NextFrame: ready = !endOfFrame && laterFrame; break;
            case WaitKind::Seconds:
                // A wait of 0 s is due at once by the clock, but laterFrame still holds it until
                // the next frame.
                ready = !endOfFrame && laterFrame && Time::time() >= w.until - 1e-9;
                break;
            case WaitKind::Realtime:
                ready = !endOfFrame && laterFrame && Time::unscaledTime() >= w.until - 1e-9;
                break;
            case WaitKind::Until:
                // A wait without a condition counts as met.
                ready = !endOfFrame && laterFrame && (!w.ready || w.ready());
                break;
        }
        if (ready) ResumeRoutine(routines_[i]);
    }
    // Drop finished and stopped routines (a running one is never destroyed here).
    for (auto& e : routines_)
        if (e.dead && e.h) {
            e.h.destroy();
            e.h = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.h; });
}

void Scene::AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                      std::function<void()> fn) {
    // Due times use scaled time, and a negative delay counts as zero.
    invokes_.push_back({owner, name, Time::time() + std::max(0.f, delay), rate, std::move(fn)});
}

// A null name matches all calls of the owner. Entries are only marked, so a callback can cancel
// calls without shifting the list RunInvokes is walking.
void Scene::CancelInvokes(Component* owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.owner == owner && (!name || e.name == *name)) e.dead = true;
}

bool Scene::HasInvoke(const Component* owner, const std::string& name) const {
    for (auto& e : invokes_)
        if (!e.dead && e.owner == owner && e.name == name) return true;
    return false;
}

void Scene::RunInvokes() {
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n && i < invokes_.size(); ++i) {
        if (invokes_[i].dead || Time::time() < invokes_[i].due - 1e-9) continue;
        auto fn = invokes_[i].fn;  // the list may grow inside the call
        if (invokes_[i].rate < 0) {
            // Marked before the call, so HasInvoke is already false inside the callback.
            invokes_[i].dead = true;
        } else {
            // The next time is counted from the previous due time, not from now, so late frames
            // add no drift: due at 1.0 with rate 0.5 and run at 1.1, it is next due at 1.5. A call
            // runs at most once per frame, even when behind.
            invokes_[i].due += std::max(invokes_[i].rate, 1e-4f);
        }
        fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

void Scene::FlushDestroyed() {
    // Destroying may queue more (OnDestroy handlers): run until quiet.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto* go : batch) {
            // Only tops of destroyed subtrees: children go with their parent.
            GameObject* p = go->parent();
            if (p && p->destroyPending_) continue;
            // An earlier entry of the batch may have freed this object already; the graveyard
            // keeps its memory readable until Compact.
            if (objects_.count(go->id()) == 0) continue;
            FreeTree(go);
        }
    }
    Compact();
}

void Scene::FreeTree(GameObject* go) {
    // Switch off and destroy children first, then the object itself.
    auto kids = go->transform()->children();
    // Each child unlinks itself from this object's list, hence the copy.
    for (auto* ch : kids) FreeTree(ch->gameObject());
    // Covers objects that Destroy never marked, such as a child added afterwards or the whole tree
    // at teardown.
    MarkDestroyPending(go);
    for (auto& c : go->components_) {
        if (c->live_) {
            c->SetLive(false);
            if (!tearingDown_) c->OnDisable();
        }
        StopRoutinesOf(c.get());
        CancelInvokes(c.get(), nullptr);
        // OnDestroy is paired with Awake, so a component that was never awake does not get it.
        if (c->awoken_ && !tearingDown_) c->OnDestroy();
    }
    // Systems are told after the handlers but while the components still exist.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(go);
    for (auto& c : go->components_) {
        Component* raw = c.get();
        if (raw->index_ < components_.size() && components_[raw->index_] == raw) {
            // The slot is nulled, not erased, so loops and the other components' indices stay
            // valid.
            components_[raw->index_] = nullptr;
            live_.Set(raw->index_, 0);
            ++freedSlots_;
        }
    }
    if (Transform* p = go->transform()->parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    }
    if (!tearingDown_) {
        // Freed after the component list is compacted, so no address is reused meanwhile.
        auto it = objects_.find(go->id());
        graveyard_.push_back(std::move(it->second));
        objects_.erase(it);
        handles_[go->handle_] = {};
        freeHandles_.push_back(go->handle_);
    }
}

void Scene::Register(Component* c) {
    c->index_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(c);
    // The words must exist before Set writes to them: 65 components need (65 + 63) / 64 = 2 words.
    live_.Grow(components_.size());
    live_.Set(c->index_, LoopFlags(c));
}

void Scene::Compact() {
    // Freed components leave empty slots; the list closes up once they are a good share of it.
    if (freedSlots_ > 0 && (freedSlots_ * 4 > components_.size() || tearingDown_)) {
        std::erase(components_, nullptr);
        // Resize clears every bit, so the loop below sets them afresh for the new positions.
        live_.Resize(components_.size());
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            // index_ must equal the slot, since NoteLive and FreeTree ignore a component whose
            // slot holds something else.
            c->index_ = static_cast<std::uint32_t>(i);
            live_.Set(i, LoopFlags(c));
        }
        freedSlots_ = 0;
    }
    graveyard_.clear();
}

}  // namespace eng
