// The scene core: component lifecycle, activation, destruction, lookup, hooks, systems and
// the static reset that every new scene runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/scene/static_reset.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

// Builds small scenes, steps them with Frame and compares what happened with exact expected lists.
// Probe components append their callbacks to a journal and Take empties it, so an expectation
// covers only the calls since the last Take. Where setup itself writes to the journal, a Take has
// to come before the step under test, or the Awake and OnEnable lines would show up in the next
// comparison. Hook handlers and counting systems record into plain variables in the same way, and
// the handle tests hold references across destruction to see when they turn null.
constexpr float kDt = 0.125f;

// Writes every lifecycle call into a shared journal as "name:Call".
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string name_;
};

// Moves the lines out but leaves the vector itself in place, because the probes keep a pointer to
// it and go on writing there.
std::vector<std::string> Take(std::vector<std::string>& journal) {
    auto out = std::move(journal);
    journal.clear();
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(SceneLifecycle, RunsEachCallbackAtItsMoment) {
    Scene scene;
    Lines j;
    GameObject* go = scene.CreateObject("A");
    go->AddComponent<Probe>(&j, "A");
    EXPECT_EQ(Take(j), (Lines{"A:Awake", "A:OnEnable"}));

    // Start was held back when the component was added; it runs in the first frame, just before
    // that component's first Update.
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"A:Start", "A:Update", "A:LateUpdate"}));
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"A:Update", "A:LateUpdate"}));

    go->SetActive(false);
    EXPECT_EQ(Take(j), (Lines{"A:OnDisable"}));
    scene.Frame(kDt);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    EXPECT_EQ(Take(j), (Lines{"A:OnEnable"}));  // no second Awake
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"A:Update", "A:LateUpdate"}));  // no second Start

    // The handle is taken while the object is alive, so the test can watch it turn null. The raw
    // pointer may still be read after Destroy, but not after the next Frame, which frees the
    // object.
    ObjectRef ref(go);
    scene.Destroy(go);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(go->destroyed());
    EXPECT_FALSE(ref) << "a handle reads null as soon as Destroy is called";
    EXPECT_EQ(scene.Find("A"), nullptr);
    // No Update or LateUpdate appears here: an object marked for destruction gets only its two
    // closing calls in this frame.
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"A:OnDisable", "A:OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
}

namespace {
// Overrides only some of the frame calls; the loops skip the base ones after the first frame.
class StartOnly : public Component {
public:
    explicit StartOnly(Lines* j) : j_(j) {}
    void Start() override { j_->push_back("S:Start"); }
    Lines* j_;
};
class LateOnly : public Component {
public:
    explicit LateOnly(Lines* j) : j_(j) {}
    void LateUpdate() override { j_->push_back("L:LateUpdate"); }
    Lines* j_;
};
}  // namespace

TEST(SceneLifecycle, ComponentsThatOverrideOnlySomeCallsGetThoseInCreationOrder) {
    Scene scene;
    Lines j;
    GameObject* go = scene.CreateObject("A");
    go->AddComponent<Probe>(&j, "P");
    go->AddComponent<StartOnly>(&j);
    go->AddComponent<LateOnly>(&j);
    go->AddComponent<Probe>(&j, "Q");
    Take(j);
    scene.Frame(kDt);
    // Start and Update share one pass, so P has already updated when S starts. LateUpdate is a
    // second pass that begins only after Q, the last component, has updated.
    EXPECT_EQ(Take(j), (Lines{"P:Start", "P:Update", "S:Start", "Q:Start", "Q:Update",
                              "P:LateUpdate", "L:LateUpdate", "Q:LateUpdate"}));
    for (int i = 0; i < 2; ++i) {
        scene.Frame(kDt);
        EXPECT_EQ(Take(j), (Lines{"P:Update", "Q:Update", "P:LateUpdate", "L:LateUpdate",
                                  "Q:LateUpdate"}));
    }
    // Switched off and on again: the same calls, no second Start.
    go->SetActive(false);
    go->SetActive(true);
    Take(j);
    scene.Frame(kDt);
    EXPECT_EQ(Take(j),
              (Lines{"P:Update", "Q:Update", "P:LateUpdate", "L:LateUpdate", "Q:LateUpdate"}));
    // A component added later, on an object that is switched on in mid-frame, starts next frame.
    GameObject* b = scene.CreateObject("B");
    b->SetActive(false);
    b->AddComponent<StartOnly>(&j);
    b->AddComponent<Probe>(&j, "R");
    // B sits out this whole frame while inactive. It is switched on between frames, the Take drops
    // R's waking calls, and the following frame runs each Start in B's place after the older
    // components.
    scene.Frame(kDt);
    b->SetActive(true);
    Take(j);
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"P:Update", "Q:Update", "S:Start", "R:Start", "R:Update",
                              "P:LateUpdate", "L:LateUpdate", "Q:LateUpdate", "R:LateUpdate"}));
}

TEST(SceneLifecycle, InactiveObjectsWakeOnFirstActivationAndDisabledOnesNeverStart) {
    Scene scene;
    Lines j;
    GameObject* sleeper = scene.CreateObject("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>(&j, "S");
    GameObject* other = scene.CreateObject("D");
    auto* d = other->AddComponent<Probe>(&j, "D");
    // D woke when it was added, since its object is active. Disabling it before any frame holds
    // back Start, and enabling it later brings OnEnable without another Awake.
    d->SetEnabled(false);
    Take(j);

    scene.Frame(kDt);
    EXPECT_TRUE(j.empty()) << "neither the inactive object nor the disabled component runs";

    sleeper->SetActive(true);
    EXPECT_EQ(Take(j), (Lines{"S:Awake", "S:OnEnable"}));
    d->SetEnabled(true);
    EXPECT_EQ(Take(j), (Lines{"D:OnEnable"}));
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"S:Start", "S:Update", "D:Start", "D:Update", "S:LateUpdate",
                              "D:LateUpdate"}));
}

TEST(SceneLifecycle, ActiveSelfAndActiveInHierarchyDiffer) {
    Scene scene;
    Lines j;
    GameObject* root = scene.CreateObject("Root");
    GameObject* child = scene.CreateObject("Child", root);
    child->AddComponent<Probe>(&j, "C");
    Take(j);

    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Take(j), (Lines{"C:OnDisable"}));

    child->SetActive(false);  // already off in the hierarchy: nothing to tell
    EXPECT_TRUE(j.empty());
    // The child's own flag went off while the root was off, so switching the root on again does
    // not bring it back.
    root->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(j.empty());
    child->SetActive(true);
    EXPECT_EQ(Take(j), (Lines{"C:OnEnable"}));

    // Moving under an inactive parent switches it off; a new child of it starts off.
    GameObject* off = scene.CreateObject("Off");
    off->SetActive(false);
    child->SetParent(off);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Take(j), (Lines{"C:OnDisable"}));
    EXPECT_FALSE(scene.CreateObject("New", off)->activeInHierarchy());
}

TEST(SceneLifecycle, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
    Scene scene;
    Lines j;
    GameObject* root = scene.CreateObject("Root");
    root->AddComponent<Probe>(&j, "R");
    GameObject* child = scene.CreateObject("Child", root);
    child->AddComponent<Probe>(&j, "C");
    scene.Frame(kDt);
    Take(j);

    // Destroyed during Update by another component: nothing of it runs afterwards.
    struct Killer : Component {
        GameObject* victim;
        explicit Killer(GameObject* v) : victim(v) {}
        void Update() override {
            scene()->Destroy(victim);
            // The victim is freed at the end of this frame, so the next Update must not hand the
            // old pointer to Destroy again.
            victim = nullptr;
        }
    };
    GameObject* killer = scene.CreateObject("Killer");
    killer->AddComponent<Killer>(root);
    // The killer's component comes after the victims' in update order, so they have updated.
    scene.Frame(kDt);
    Lines got = Take(j);
    // Two orders are fixed here: the child is taken down before its parent, and neither gets the
    // LateUpdate of the frame in which it was destroyed, although both had updated.
    EXPECT_EQ(got, (Lines{"R:Update", "C:Update", "C:OnDisable", "C:OnDestroy", "R:OnDisable",
                          "R:OnDestroy"}));
    EXPECT_EQ(scene.Find("Child"), nullptr);
    EXPECT_EQ(scene.objectCount(), 1u);
    scene.Frame(kDt);
    EXPECT_TRUE(j.empty());
}

TEST(SceneLookup, FindsByNameAndPathAndChildIndex) {
    Scene scene;
    GameObject* ui = scene.CreateObject("UI");
    GameObject* panel = scene.CreateObject("Panel", ui);
    GameObject* ok = scene.CreateObject("OK", panel);
    GameObject* cancel = scene.CreateObject("Cancel", panel);
    GameObject* board = scene.CreateObject("Board");
    GameObject* deepOk = scene.CreateObject("OK", board);
    panel->SetActive(false);

    EXPECT_EQ(scene.Find("Cancel"), cancel) << "inactive objects are found by name";
    EXPECT_EQ(scene.Find("OK"), ok) << "depth first, in creation order";
    EXPECT_EQ(scene.Find("Board/OK"), deepOk);
    EXPECT_EQ(scene.Find("UI/Panel/Cancel"), cancel);
    // A path has to name every level: Cancel lies under Panel, so leaving Panel out finds nothing.
    EXPECT_EQ(scene.Find("UI/Cancel"), nullptr);
    EXPECT_EQ(scene.Find("Nobody"), nullptr);
    EXPECT_EQ(ui->Find("Panel/OK"), ok);
    EXPECT_EQ(cancel->transform()->Path(), "UI/Panel/Cancel");

    EXPECT_EQ(panel->GetChild(0), ok);
    EXPECT_EQ(panel->GetChild(1), cancel);
    // Panel has two children, so 0 and 1 are the valid indices; one past the end and a negative
    // index both read as null.
    EXPECT_EQ(panel->GetChild(2), nullptr);
    EXPECT_EQ(panel->GetChild(-1), nullptr);

    scene.Destroy(ok);
    EXPECT_EQ(scene.Find("UI/Panel/OK"), nullptr) << "an object being destroyed is not found";
    // The search passes over the first OK, which is marked but not yet freed, and goes on to the
    // one under Board.
    EXPECT_EQ(scene.Find("OK"), deepOk);
}

TEST(SceneTransform, ReparentingKeepsTheWorldPlaceUnlessAskedNot) {
    Scene scene;
    GameObject* parent = scene.CreateObject("P");
    parent->transform()->SetPosition({1, 2, 0});
    parent->transform()->SetLocalScale(2.f);
    parent->transform()->SetEulerZ(90);
    GameObject* kid = scene.CreateObject("K");
    kid->transform()->SetPosition({3, 2, 0});

    kid->SetParent(parent);
    Vec3 p = kid->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // For the world scale to stay 1 under a parent scaled by 2, the local scale has to become 0.5;
    // likewise the world angle 0 needs a local turn of -90.
    EXPECT_NEAR(kid->transform()->lossyScale().x, 1, 1e-6);
    EXPECT_NEAR(kid->transform()->eulerZ(), 0, 1e-4);
    // (3,2) is 2 to the right of the parent: rotated back by 90 and halved gives (0,-1).
    EXPECT_NEAR(kid->transform()->localPosition().x, 0, 1e-5);
    EXPECT_NEAR(kid->transform()->localPosition().y, -1, 1e-5);

    GameObject* other = scene.CreateObject("O");
    // With false the local values are kept as they are and no world place is worked out.
    kid->SetParent(nullptr, false);
    EXPECT_EQ(kid->transform()->parent(), nullptr);
    kid->transform()->SetLocalPosition({5, 5, 0});
    kid->SetParent(other, false);
    EXPECT_EQ(kid->transform()->localPosition(), (Vec3{5, 5, 0}));
}

TEST(SceneTransform, RefusesToParentAnObjectUnderItsOwnDescendant) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", a);
    GameObject* c = scene.CreateObject("C", b);
    // Accepting this would close the loop A, B, C, A, and a walk up the parents, as for a path,
    // would never reach a root. The call leaves the tree as it was.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(scene.Find("A/B/C"), c);
    EXPECT_EQ(a->transform()->Path(), "A");
}

TEST(Hooks, CallSubscribersInOrderOverASnapshot) {
    Hook<int> hook;
    hook.Invoke(1);  // nobody listening: nothing happens
    Lines calls;
    // Declared before the first handler, which captures it by reference. It is filled in below, so
    // the handler sees the real id by the time the hook is invoked.
    HookId second = 0;
    HookId first = hook += [&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Changes made during a call take effect from the next call on.
        hook.Unsubscribe(second);
        // The new handler misses the running call with 7 and first hears 8. The first handler is
        // unsubscribed after one run, so only one late handler is ever added.
        hook += [&](int w) { calls.push_back("late " + std::to_string(w)); };
    };
    second = hook += [&](int v) { calls.push_back("second " + std::to_string(v)); };
    hook += [&](int v) { calls.push_back("third " + std::to_string(v)); };

    hook.Invoke(7);
    // The second was removed before its turn: a removed subscriber is skipped at once.
    EXPECT_EQ(calls, (Lines{"first 7", "third 7"}));
    calls.clear();
    hook.Unsubscribe(first);
    hook.Invoke(8);
    EXPECT_EQ(calls, (Lines{"third 8", "late 8"}));
    hook.Clear();
    EXPECT_FALSE(hook.HasSubscribers());
}

TEST(Hooks, NestedInvocationIsDeliveredAtOnce) {
    Hook<int> change;
    Lines calls;
    change += [&](int s) {
        calls.push_back("A enter " + std::to_string(s));
        // The inner call runs through both handlers before the outer one goes on, so B hears 3
        // before it hears 1. The test for 1 keeps the handler from calling itself without end.
        if (s == 1) change.Invoke(3);  // a handler changes the state again
        calls.push_back("A leave " + std::to_string(s));
    };
    change += [&](int s) { calls.push_back("B " + std::to_string(s)); };
    change.Invoke(1);
    EXPECT_EQ(calls, (Lines{"A enter 1", "A enter 3", "A leave 3", "B 3", "A leave 1", "B 1"}));
}

namespace {
int gResetMe = 0;
ENG_STATIC_RESET({ gResetMe = 0; });

struct CountingSystem : SceneSystem {
    int* pre;
    int* fixed;
    CountingSystem(int* p, int* f) : pre(p), fixed(f) {}
    void PreFrame() override { ++*pre; }
    void FixedStep(float) override { ++*fixed; }
};
// Adds a second system from inside the first one's phase.
struct AddingSystem : SceneSystem {
    Scene* scene;
    int pre = 0, fixed = 0;
    explicit AddingSystem(Scene* s) : scene(s) {}
    void PreFrame() override {
        // The check keeps this to one added system, as PreFrame runs in each frame. The new system
        // counts into this one's fields, which the test reads through the adder.
        if (!scene->GetSystem<CountingSystem>()) scene->AddSystem<CountingSystem>(&pre, &fixed);
    }
};
}  // namespace

TEST(SceneStatics, ANewSceneResetsStaticStateAndTime) {
    {
        Scene first;
        gResetMe = 42;
        Time::SetTimeScale(0.5f);
        Time::SetTargetFrameRate(300);
        first.Frame(kDt);
        EXPECT_GT(Time::time(), 0);
    }
    // Constructing the scene is enough for the reset; no frame runs before the checks.
    Scene second;
    EXPECT_EQ(gResetMe, 0);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Time::targetFrameRate(), 0);
    EXPECT_EQ(Scene::Current(), &second);
}

TEST(SceneSystems, RunEveryPhaseEvenWhenOneIsAddedMidFrame) {
    Scene scene;
    auto* adder = scene.AddSystem<AddingSystem>(&scene);
    scene.Frame(0.1f);
    ASSERT_NE(scene.GetSystem<CountingSystem>(), nullptr);
    EXPECT_EQ(adder->fixed, 5) << "a system added during PreFrame takes part from then on";
    scene.Frame(0.1f);
    // One count per frame: the system added during the first PreFrame still got its own PreFrame
    // in that same phase, so the walk over the systems has to cope with the list growing.
    EXPECT_EQ(adder->pre, 2);
    EXPECT_EQ(adder->fixed, 10);
    Time::SetTimeScale(0);
    scene.Frame(0.1f);
    EXPECT_EQ(adder->fixed, 10) << "no fixed steps while time is frozen";
}

TEST(SceneHandles, ReadNullOnceTheirSceneIsGoneEvenIfALaterObjectHasTheSameId) {
    ObjectRef old;
    Ref<Probe> oldProbe;
    Lines j;
    {
        Scene first;
        GameObject* go = first.CreateObject("A");
        old = ObjectRef(go);
        oldProbe = go->AddComponent<Probe>(&j, "A");
        EXPECT_TRUE(old);
        EXPECT_TRUE(oldProbe);
    }
    Scene second;
    GameObject* fresh = second.CreateObject("B");
    // The test means something only if the ids collide. Looking up the old id in the current scene
    // would then find B, so a handle must also tell scenes apart.
    ASSERT_EQ(fresh->id(), old.id()) << "ids start again in every scene";
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldProbe.Get(), nullptr);
}

TEST(SceneHandles, ReadNullOnceTheirObjectIsFreedEvenIfALaterObjectTakesItsPlace) {
    Scene scene;
    Lines j;
    GameObject* a = scene.CreateObject("A");
    ObjectRef refA(a);
    Ref<Probe> probeA = a->AddComponent<Probe>(&j, "A");
    // Copied now because the object is gone after the next Frame and can no longer be asked.
    const std::uint32_t handle = a->handle();
    scene.Destroy(a);
    scene.Frame(kDt);  // freed
    GameObject* b = scene.CreateObject("B");
    ASSERT_EQ(b->handle(), handle) << "a freed handle is handed out again";
    EXPECT_EQ(refA.Get(), nullptr);
    EXPECT_EQ(probeA.Get(), nullptr);
    // The old id must not lead to B, even though B now holds the handle that A had.
    EXPECT_EQ(scene.Resolve(refA.id()), nullptr);
    ObjectRef refB(b);
    EXPECT_EQ(refB.Get(), b);
    scene.Destroy(b);
    EXPECT_EQ(refB.Get(), nullptr) << "null from Destroy on, before the object is freed";
}

namespace {
struct LaterSystem : SceneSystem {};
// Looks for the later system while the scene takes its systems down, last added first.
struct EarlierSystem : SceneSystem {
    Scene* scene;
    bool* sawLater;
    EarlierSystem(Scene* s, bool* saw) : scene(s), sawLater(saw) {}
    // Runs while the scene is being destroyed, so GetSystem must still work at that point and must
    // not return a system already taken down.
    ~EarlierSystem() override { *sawLater = scene->GetSystem<LaterSystem>() != nullptr; }
};
}  // namespace

TEST(SceneSystems, AreNoLongerFoundOnceTakenDown) {
    // Starts as true, so a false at the end can only have been written by the destructor.
    bool sawLater = true;
    {
        Scene scene;
        // Added first and therefore destroyed last, when the later system is already gone.
        scene.AddSystem<EarlierSystem>(&scene, &sawLater);
        scene.AddSystem<LaterSystem>();
    }
    EXPECT_FALSE(sawLater);
}
