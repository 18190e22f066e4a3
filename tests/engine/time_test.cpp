// Time, routines and named delayed calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

// The tests drive a Scene by hand in steps of this length, then compare what a component wrote or
// counted with what is due at that moment. Routines, named calls and both clocks all advance
// inside Scene::Frame, so nothing timed happens between two calls. The step is an exact binary
// fraction, so two frames add up to exactly 0.25 s and four to 0.5 s. The time scale is static
// state on Time, and the counts of scaled time rely on it being one where a test has not set it.
constexpr float kDt = 0.125f;
using Lines = std::vector<std::string>;

// A component whose routines write into a journal, with Update and LateUpdate marked so the
// place of each resumption in the frame shows.
class Host : public Component {
public:
    explicit Host(Lines* j) : j_(j) {}
    void Update() override {
        j_->push_back("Update");
        if (onUpdate) {
            // The callback is moved out and the field cleared before the call, so a callback that
            // sets onUpdate again keeps its new value for the next frame.
            auto fn = std::move(onUpdate);
            onUpdate = nullptr;
            fn();
        }
    }
    void LateUpdate() override { j_->push_back("LateUpdate"); }
    std::function<void()> onUpdate;  // run once in the next Update

    // Goes through the wait kinds one after another and writes a line after each, so the journal
    // tells which wait has ended and where in the frame that happened.
    Routine Waits() {
        j_->push_back("begin");
        co_await NextFrame();
        j_->push_back("next frame");
        co_await EndOfFrame();
        j_->push_back("end of frame");
        co_await WaitForSeconds(0.25f);
        j_->push_back("0.25 s");
        co_await WaitForSecondsRealtime(0.25f);
        j_->push_back("0.25 s real");
        // The condition reads the field through this, so the test releases the routine by setting
        // flag from outside.
        co_await WaitUntil([this] { return flag; });
        j_->push_back("flag");
    }
    // Counts before it waits, so starting it adds one at once and each resumption adds one more.
    // It has no end of its own.
    Routine Counter(int* n) {
        while (true) {
            ++*n;
            co_await NextFrame();
        }
    }
    // The pointer is taken by value, so the routine's frame owns a share and use_count shows
    // whether that frame still exists. The wait is far longer than the test runs, so the increment
    // marks a body that was wrongly resumed.
    Routine Holding(std::shared_ptr<int> held) {
        co_await WaitForSeconds(100);
        ++*held;
    }
    Routine Seconds(float t, bool real, bool* done) {
        if (real)
            co_await WaitForSecondsRealtime(t);
        else
            co_await WaitForSeconds(t);
        *done = true;
    }
    bool flag = false;

private:
    Lines* j_;
};

Lines Take(Lines& j) {
    auto out = std::move(j);
    // A moved-from vector has no promised content, so it is cleared to make the next Take return
    // only newer lines.
    j.clear();
    return out;
}

}  // namespace

TEST(Routines, ResumeAtTheRightMomentForEveryWaitKind) {
    Scene scene;
    Lines j;
    auto* host = scene.CreateObject("H")->AddComponent<Host>(&j);
    // A plain frame whose lines are thrown away, so the next comparison sees one frame only.
    scene.Frame(kDt);
    Take(j);

    // Started during Update: runs at once to its first wait, resumes in the next frame.
    host->onUpdate = [&] { host->StartCoroutine(host->Waits()); };
    scene.Frame(kDt);
    EXPECT_EQ(Take(j), (Lines{"Update", "begin", "LateUpdate"}));
    scene.Frame(kDt);  // resumes after Update, then again after LateUpdate
    EXPECT_EQ(Take(j), (Lines{"Update", "next frame", "LateUpdate", "end of frame"}));

    // 0.25 s of scaled time is two frames of 0.125 s; time scale 0 holds it.
    Time::SetTimeScale(0);
    // The wait began at the end of the last frame. Four frozen frames add nothing, the next gives
    // 0.125 s and the one after reaches 0.25 s.
    for (int i = 0; i < 4; ++i) scene.Frame(kDt);
    Time::SetTimeScale(1);
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "0.25 s"), 0);
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "0.25 s"), 1);
    Take(j);

    // Unscaled waits run through a frozen time scale.
    Time::SetTimeScale(0);
    // The real-time wait began in the frame that ended the scaled one, so it needs two further
    // frames although scaled time stands still.
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "0.25 s real"), 0);
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "0.25 s real"), 1);
    Take(j);

    // The time scale is still 0 here, so the condition is seen to be checked without scaled time
    // moving. After the last line the routine returns and leaves the scene's count.
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "flag"), 0);
    host->flag = true;
    scene.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "flag"), 1);
    EXPECT_EQ(scene.routineCount(), 0u);
}

TEST(Routines, ScaledAndUnscaledWaitsOfTheSameLengthEndTogetherOnlyAtScaleOne) {
    Scene scene;
    Lines j;
    auto* host = scene.CreateObject("H")->AddComponent<Host>(&j);
    bool scaled = false, real = false;
    host->StartCoroutine(host->Seconds(0.5f, false, &scaled));
    host->StartCoroutine(host->Seconds(0.5f, true, &real));
    Time::SetTimeScale(0.5f);
    // Four frames are 0.5 s of real time but only 4 * 0.0625 = 0.25 s of scaled time. The scaled
    // wait needs the next four as well.
    for (int i = 0; i < 4; ++i) scene.Frame(kDt);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kDt * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kDt);
    for (int i = 0; i < 4; ++i) scene.Frame(kDt);
    EXPECT_TRUE(scaled);
}

TEST(Routines, EndWhenTheirObjectIsSwitchedOffOrDestroyed) {
    Scene scene;
    Lines j;
    GameObject* go = scene.CreateObject("H");
    auto* host = go->AddComponent<Host>(&j);
    int n = 0;
    host->StartCoroutine(host->Counter(&n));
    EXPECT_EQ(n, 1);
    scene.Frame(kDt);
    EXPECT_EQ(n, 2);
    go->SetActive(false);
    scene.Frame(kDt);
    go->SetActive(true);
    scene.Frame(kDt);
    EXPECT_EQ(n, 2) << "a routine does not come back when its object is switched on again";

    go->SetActive(false);
    // A refused start gives id 0. As n stays at 2, building the routine with Counter runs none of
    // its body.
    EXPECT_EQ(host->StartCoroutine(host->Counter(&n)), 0u) << "nothing starts on an inactive object";
    EXPECT_EQ(n, 2);
    go->SetActive(true);

    // The frame of a routine ended by destruction is freed (its locals go with it).
    auto held = std::make_shared<int>(0);
    host->StartCoroutine(host->Holding(held));
    RoutineId id = host->StartCoroutine(host->Counter(&n));
    // One share is the test's own and the other sits in the waiting routine.
    EXPECT_EQ(held.use_count(), 2);
    // Starting the counter raised n from 2 to 3. It is stopped before any frame, so 3 is also the
    // final value.
    host->StopCoroutine(id);
    scene.Destroy(go);
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(scene.routineCount(), 0u);
    EXPECT_EQ(n, 3);
}

TEST(Invokes, FireOnScaledTimeAndStopWhenCancelledOrSwitchedOff) {
    Scene scene;
    Lines j;
    GameObject* go = scene.CreateObject("H");
    auto* host = go->AddComponent<Host>(&j);
    int once = 0, repeat = 0, other = 0;
    host->Invoke("once", 0.25f, [&] { ++once; });
    // First due after 0.25 s and then every 0.5 s, so at 0.25 and 0.75.
    host->InvokeRepeating("tick", 0.25f, 0.5f, [&] { ++repeat; });
    host->InvokeRepeating("other", 0.f, 0.125f, [&] { ++other; });
    EXPECT_TRUE(host->IsInvoking("tick"));
    EXPECT_FALSE(host->IsInvoking("nothing"));

    scene.Frame(kDt);
    EXPECT_EQ(once, 0);
    scene.Frame(kDt);  // t = 0.25
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 1);
    EXPECT_FALSE(host->IsInvoking("once"));

    Time::SetTimeScale(0);
    // Eight frames are one second of real time, enough for two more ticks if the calls followed
    // the unscaled clock.
    for (int i = 0; i < 8; ++i) scene.Frame(kDt);
    EXPECT_EQ(repeat, 1) << "scaled time is frozen";
    Time::SetTimeScale(1);
    for (int i = 0; i < 4; ++i) scene.Frame(kDt);  // t = 0.75
    EXPECT_EQ(repeat, 2);

    host->CancelInvoke("tick");
    EXPECT_FALSE(host->IsInvoking("tick"));
    int otherBefore = other;
    for (int i = 0; i < 8; ++i) scene.Frame(kDt);
    EXPECT_EQ(repeat, 2);
    // The period equals one frame, so eight frames give exactly eight calls.
    EXPECT_EQ(other, otherBefore + 8) << "cancelling one name leaves the others";

    // No frame runs between off and on, so the calls must end at the switch itself and not at a
    // later check.
    go->SetActive(false);
    go->SetActive(true);
    scene.Frame(kDt);
    EXPECT_EQ(other, otherBefore + 8) << "switching the object off ends its repeating calls";
    EXPECT_FALSE(host->IsInvoking("other"));

    host->InvokeRepeating("a", 0, 1, [] {});
    host->InvokeRepeating("b", 0, 1, [] {});
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking("a"));
    EXPECT_FALSE(host->IsInvoking("b"));
}

TEST(TimeClock, AdvancesScaledAndUnscaledClocks) {
    Scene scene;
    scene.Frame(kDt);
    Time::SetTimeScale(2);
    scene.Frame(kDt);
    // 0.125 + 2 * 0.125 = 0.375 scaled, against 2 * 0.125 = 0.25 unscaled.
    EXPECT_DOUBLE_EQ(Time::time(), 0.375);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.25);
    EXPECT_EQ(Time::frameCount(), 2);
    // A negative scale is held at 0, so scaled time cannot run backwards.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // A stalled frame counts as a quarter second at most, so nothing jumps through walls.
    scene.Frame(3.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
}

TEST(Invokes, NothingCanBeScheduledOnAnObjectOnItsWayOut) {
    // A component that, as it goes, asks for a later call on itself: that call must never
    // come, since the component is freed at the end of the frame.
    struct Lingerer : Component {
        int* calls;
        explicit Lingerer(int* c) : calls(c) {}
        void OnDestroy() override {
            Invoke("late", 0.f, [this] { ++*calls; });
            InvokeRepeating("later", 0.f, 0.1f, [this] { ++*calls; });
        }
        void OnDisable() override { StartCoroutine(Tick()); }
        Routine Tick() {
            while (true) {
                // Counts before the first wait, so even a start that is dropped straight
                // afterwards would show.
                ++*calls;
                co_await NextFrame();
            }
        }
    };
    Scene scene;
    int calls = 0;
    GameObject* go = scene.CreateObject("L");
    auto* l = go->AddComponent<Lingerer>(&calls);
    scene.Destroy(go);
    // The pointer is still valid here because destruction waits for the frame. The delay of 0
    // would make the call due at the first chance.
    l->Invoke("after destroy", 0.f, [&] { ++calls; });
    for (int i = 0; i < 4; ++i) scene.Frame(kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene.routineCount(), 0u);
}

