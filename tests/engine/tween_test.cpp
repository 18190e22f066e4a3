// The tween library: eases, transform and value tweens, callbacks, time modes, delayed calls,
// killing, targets that die, capacity growth and handle safety.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"

using namespace eng;

namespace {

// The tests make tweens through the static Tweens functions, step a Scene by hand and compare
// positions, values and callback counts after a known number of frames. A tween or delayed call
// advances only inside Scene::Frame, except that KillAll(true) finishes it on the spot. Lengths
// are therefore read in frames: 0.25 s is two and 0.5 s is four. End values are mostly compared
// exactly, while values on the way get a small tolerance.
constexpr float kDt = 0.125f;  // exact in binary, so progress lands on exact fractions

void Frames(Scene& s, int n) {
    for (int i = 0; i < n; ++i) s.Frame(kDt);
}

struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;  // NAN: not checked
    bool monotone;
};

// Each In curve mirrors its Out curve, so their values at one half add up to 1: 0.25 and 0.75 for
// quad, 0.234375 and 0.765625 for bounce. The InOut curves join their two halves at 0.5. Back,
// bounce and elastic go back on themselves, so they are not marked monotone.
const EaseCase kEases[] = {
    {Ease::Linear, "Linear", 0.5f, true},
    {Ease::InQuad, "InQuad", 0.25f, true},
    {Ease::OutQuad, "OutQuad", 0.75f, true},
    {Ease::InOutQuad, "InOutQuad", 0.5f, true},
    {Ease::InCubic, "InCubic", 0.125f, true},
    {Ease::OutCubic, "OutCubic", 0.875f, true},
    {Ease::InOutCubic, "InOutCubic", 0.5f, true},
    {Ease::InSine, "InSine", 1 - std::sqrt(0.5f), true},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f), true},
    {Ease::InOutSine, "InOutSine", 0.5f, true},
    {Ease::InExpo, "InExpo", NAN, true},
    {Ease::OutExpo, "OutExpo", NAN, true},
    {Ease::InOutExpo, "InOutExpo", 0.5f, true},
    {Ease::InBack, "InBack", NAN, false},
    {Ease::OutBack, "OutBack", NAN, false},
    {Ease::InOutBack, "InOutBack", 0.5f, false},
    {Ease::InBounce, "InBounce", 0.234375f, false},
    {Ease::OutBounce, "OutBounce", 0.765625f, false},
    {Ease::InOutBounce, "InOutBounce", 0.5f, false},
    {Ease::InElastic, "InElastic", NAN, false},
    {Ease::OutElastic, "OutElastic", NAN, false},
    {Ease::InOutElastic, "InOutElastic", 0.5f, false},
};

}  // namespace

TEST(Eases, MeetTheirEndPointsAndKnownShapes) {
    for (const auto& c : kEases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f);
        // Progress outside 0 to 1 is held at the nearer end, so a step that runs past the duration
        // cannot carry a value beyond its target.
        EXPECT_EQ(EaseValue(c.ease, -1.f), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 2.f), 1.f);
        // No jump at either end: the curve itself arrives at 0 and 1.
        EXPECT_NEAR(EaseValue(c.ease, 1e-4f), 0.f, 0.01f);
        // The tolerance leaves room for the exponential curves, whose usual formula gives 2^-10,
        // about 0.001, at the start instead of 0.
        EXPECT_NEAR(EaseValue(c.ease, 1 - 1e-4f), 1.f, 0.01f);
        // NAN never equals itself, so the unchecked entries have to be found with isnan.
        if (!std::isnan(c.atHalf)) {
            EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-4f);
        }
        if (c.monotone) {
            float prev = 0;
            for (int i = 1; i <= 100; ++i) {
                float v = EaseValue(c.ease, i / 100.f);
                // The small slack lets rounding pass on flat stretches. Starting from 0 also means
                // that the first sample may not dip below the start.
                EXPECT_GE(v, prev - 1e-6f) << "at " << i / 100.f;
                prev = v;
            }
        }
    }
    // Back pulls back at the start and overshoots at the end.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.f);
}

TEST(Tweens, MoveWithTheDefaultEaseAndReportUpdateThenComplete) {
    Scene scene;
    GameObject* go = scene.CreateObject("Piece");
    go->transform()->SetPosition({0, 4, 0});
    std::vector<std::string> calls;
    // No ease is set, so this also pins the default, out-quad. The setters return the handle,
    // which is how the callbacks are chained on and the result still kept in t.
    Tween t = Tweens::Move(go->transform(), {2, 0, 0}, 0.5f)
                  .OnUpdate([&] { calls.push_back("update " + std::to_string(go->transform()->position().x)); })
                  .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Tweens::liveCount(), 1);

    scene.Frame(kDt);  // created before this frame: it moves from the first frame on
    Frames(scene, 1);  // half way in time; out-quad gives three quarters of the way
    // Out-quad at one half is 0.75, so x is 0.75 * 2 = 1.5 and y is 4 - 0.75 * 4 = 1.
    EXPECT_NEAR(go->transform()->position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, 1.f, 1e-5f);
    Frames(scene, 1);
    // Three frames give three updates, and the completion must wait for the fourth.
    EXPECT_TRUE(calls.size() == 3 && calls.back() != "complete");
    Frames(scene, 1);
    EXPECT_EQ(go->transform()->position(), (Vec3{2, 0, 0})) << "ends exactly on the target";
    // Four updates and one completion. The two extra frames further down show that an ended tween
    // calls nothing more.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3], "update 2.000000") << "the last update sees the final value";
    EXPECT_EQ(calls[4], "complete");
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::liveCount(), 0);
    Frames(scene, 2);
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Tweens, StartOnTheFrameAfterTheyAreMadeAndReadTheStartAfterTheDelay) {
    Scene scene;
    scene.Frame(kDt);
    GameObject* go = scene.CreateObject("Bar");
    struct Starter : Component {
        void Update() override {
            // Update runs in each frame, so the guard keeps it to a single tween.
            if (done) return;
            done = true;
            Tweens::LocalMoveX(transform(), 1.f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
        }
        bool done = false;
    };
    go->AddComponent<Starter>();
    scene.Frame(kDt);  // made in Update: no step in this frame
    EXPECT_EQ(go->transform()->localPosition().x, 0.f);
    // Only x is tweened, so the y of 3 set here must survive to the end.
    go->transform()->SetLocalPosition({-1, 3, 0});  // moved during the delay
    Frames(scene, 2);                               // the delay
    EXPECT_EQ(go->transform()->localPosition().x, -1.f);
    Frames(scene, 1);
    // Half way from -1 to 1 is 0. Had the start been read when the tween was made, at x = 0, this
    // would be 0.5.
    EXPECT_NEAR(go->transform()->localPosition().x, 0.f, 1e-5f) << "starts where it was";
    Frames(scene, 1);
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{1, 3, 0}));
}

TEST(Tweens, OneAxisMovesScalesRotationsAndValues) {
    Scene scene;
    GameObject* parent = scene.CreateObject("Board");
    parent->transform()->SetPosition({0, 1, 0});
    parent->transform()->SetLocalScale(2.f);
    GameObject* go = scene.CreateObject("Brick", parent);
    // Under a parent with scale 2 the brick's world x starts at 2, and its local x must reach 2.5
    // for a world x of 5. This tells the world move from the local one.
    go->transform()->SetLocalPosition({1, 1, 0});
    GameObject* spinner = scene.CreateObject("Bomb");
    // Three full turns, kept as 1080 and not wrapped to 0. The tween to 0 therefore has a real
    // distance to cover and stands at 540 half way.
    spinner->transform()->SetEulerZ(1080);
    GameObject* turner = scene.CreateObject("Turner");

    // Two one-axis tweens on the same object each drive only their own axis.
    Tweens::MoveX(go->transform(), 5.f, 0.5f);
    Tweens::LocalMoveY(go->transform(), -2.f, 0.25f).SetEase(Ease::OutBack);
    Tweens::Scale(go->transform(), 0.25f, 0.5f);
    Tweens::Rotate(turner->transform(), 720.f, 0.5f).SetEase(Ease::Linear);
    Tweens::Rotate(spinner->transform(), 0.f, 0.5f).SetEase(Ease::Linear);
    float value = -1;
    // The empty reference means that this tween has no target object, and its only effect is
    // through the setter.
    Tweens::Float(ObjectRef(), 10.f, 20.f, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Color color{1, 0, 0, 1};
    auto get = [&] { return color; };
    auto set = [&](Color c) { color = c; };
    // The getter supplies the starting colour and the setter receives each result. Both capture by
    // reference, so the colour must outlive the tween.
    Tweens::ColorTo(go, get, set, Color{0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
    Color faded{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade(go, [&] { return faded; }, [&](Color c) { faded = c; }, 0.f, 0.5f)
        .SetEase(Ease::Linear);

    // Half the duration for the 0.5 s tweens, but the whole of the local y move, which must then
    // stay at its end while the others finish.
    Frames(scene, 2);
    EXPECT_NEAR(turner->transform()->eulerZ(), 360.f, 1e-3f) << "one full turn half way";
    EXPECT_NEAR(spinner->transform()->eulerZ(), 540.f, 1e-3f) << "turns back, not the short way";
    EXPECT_NEAR(value, 15.f, 1e-5f);
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(faded.a, 0.5f, 1e-5f);
    Frames(scene, 2);
    Transform* t = go->transform();
    EXPECT_EQ(t->position().x, 5.f);
    EXPECT_EQ(t->localPosition().y, -2.f);
    EXPECT_EQ(t->localScale(), (Vec3{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(turner->transform()->eulerZ(), 720.f) << "two full turns, not wrapped";
    EXPECT_EQ(spinner->transform()->eulerZ(), 0.f);
    EXPECT_EQ(value, 20.f);
    EXPECT_EQ(color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0})) << "a fade leaves the colour itself alone";
}

TEST(Tweens, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    Scene scene;
    GameObject* a = scene.CreateObject("Scaled");
    GameObject* b = scene.CreateObject("Unscaled");
    Tweens::MoveX(a->transform(), 1.f, 0.5f).SetEase(Ease::Linear);
    // SetUpdate(true) puts a tween on unscaled time. For a delayed call the last argument does the
    // same.
    Tweens::MoveX(b->transform(), 1.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    int scaledCalls = 0, unscaledCalls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(0.25f, [&] { ++unscaledCalls; }, true);

    Time::SetTimeScale(0);
    // Half a second of real time: the unscaled move completes and the unscaled call fires once,
    // while both scaled ones have not advanced at all.
    Frames(scene, 4);
    EXPECT_EQ(a->transform()->position().x, 0.f);
    EXPECT_EQ(b->transform()->position().x, 1.f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);

    Time::SetTimeScale(0.5f);  // half speed: a quarter second of play is half a second of real time
    // A frame is now 0.0625 s of scaled time. Three give 0.1875 s, short of the 0.25 s delay, and
    // the fourth reaches it. The move is then at 0.25 / 0.5, half way.
    Frames(scene, 3);
    EXPECT_EQ(scaledCalls, 0);
    Frames(scene, 1);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_NEAR(a->transform()->position().x, 0.5f, 1e-5f);
    EXPECT_EQ(unscaledCalls, 1);
}

TEST(Tweens, KillAllEndsEverythingAndRunsNothingUnlessAskedToComplete) {
    Scene scene;
    GameObject* go = scene.CreateObject("Piece");
    int completed = 0, delayed = 0;
    Tweens::MoveX(go->transform(), 4.f, 1.f).OnComplete([&] { ++completed; });
    Tweens::DelayedCall(0.25f, [&] { ++delayed; });
    Tweens::DelayedCall(0.25f, [&] { ++delayed; }, true);
    Frames(scene, 1);
    float x = go->transform()->position().x;
    // Delayed calls count as tweens here, so the move and the two calls make three.
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::liveCount(), 0);
    // Twelve frames are 1.5 s, longer than the move and both delays, so anything that had survived
    // would have shown itself.
    Frames(scene, 12);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(go->transform()->position().x, x) << "a killed tween stays where it was";

    // Completing: jump to the end and run the completions, delayed calls included.
    Tweens::MoveX(go->transform(), 4.f, 1.f).OnComplete([&] { ++completed; });
    Tweens::DelayedCall(5.f, [&] { ++delayed; });
    // No frame runs between this call and the checks, so the jump to the end and the callbacks
    // happen inside KillAll itself, even for a call that was 5 s away.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(go->transform()->position().x, 4.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(delayed, 1);
}

TEST(Tweens, OfSeveralDelayedCallsDueTogetherOnlyTheFirstRunsWhenItKillsAll) {
    Scene scene;
    std::vector<int> ran;
    // All three fall due in the same frame, so the kill arrives while that frame is still working
    // through them. The index is captured by value because the loop variable is gone when the
    // calls run.
    for (int i = 0; i < 3; ++i)
        Tweens::DelayedCall(0.25f, [&, i] {
            ran.push_back(i);
            Tweens::KillAll();
        }, true);
    int after = 0;
    Frames(scene, 2);
    // The calls run in the order they were made, and the second and third are dropped although
    // they were already due.
    EXPECT_EQ(ran, std::vector<int>{0});
    // A call made after the kill (inside the same handler chain) still runs.
    Tweens::DelayedCall(0.f, [&] { ++after; });
    Frames(scene, 1);
    EXPECT_EQ(after, 1);
}

TEST(Tweens, DieWithTheirTargetObjectAndKillByTarget) {
    Scene scene;
    GameObject* doomed = scene.CreateObject("Doomed");
    GameObject* keeper = scene.CreateObject("Keeper");
    GameObject* child = scene.CreateObject("Child", doomed);
    int completed = 0, sets = 0;
    Tweens::Move(doomed->transform(), {3, 3, 0}, 0.5f).OnComplete([&] { ++completed; });
    Tweens::Scale(child->transform(), 2.f, 0.5f).OnComplete([&] { ++completed; });
    // The setter touches only a local, but naming the object as target ties the tween to its life.
    // The count of sets must stop when the object is destroyed.
    Tweens::Float(doomed, 0, 1, 0.5f, [&](float) { ++sets; });
    Tween kept = Tweens::MoveY(keeper->transform(), 1.f, 0.5f).OnComplete([&] { ++completed; });
    Tweens::Scale(keeper->transform(), 3.f, 0.5f);

    Frames(scene, 1);
    EXPECT_EQ(sets, 1);
    scene.Destroy(doomed);  // the child goes with it
    // Six frames are 0.75 s, past the end of each 0.5 s tween, so a completion for the destroyed
    // objects would have come by now.
    Frames(scene, 6);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completed, 1) << "only the keeper's move completed";
    EXPECT_FALSE(kept.IsActive());

    // Tweens on an inactive object go on (pooled pieces keep moving while hidden).
    keeper->SetActive(false);
    Tweens::MoveY(keeper->transform(), 5.f, 0.25f);
    Tweens::MoveX(keeper->transform(), 5.f, 1.f);
    Frames(scene, 2);
    EXPECT_EQ(keeper->transform()->position().y, 5.f);

    GameObject* other = scene.CreateObject("Other");
    Tween otherTween = Tweens::MoveX(other->transform(), 1.f, 1.f);
    // The earlier tweens on the keeper and its 0.25 s move have ended, so only the one-second move
    // is left to count.
    EXPECT_EQ(Tweens::Kill(keeper), 1);
    EXPECT_TRUE(otherTween.IsActive());
    // An empty reference matches nothing. It must not act as a wildcard, as the other object's
    // tween is live at this point.
    EXPECT_EQ(Tweens::Kill(ObjectRef()), 0);
}

TEST(Tweens, StorageGrowsPastItsCapacityAndDropsNothing) {
    Scene scene;
    Tweens::SetCapacity(16, 16);
    EXPECT_EQ(Tweens::capacity(), 16);
    constexpr int kPieces = 3000;
    std::vector<GameObject*> pieces;
    int completed = 0;
    // The count goes far past the 16 slots, so storage has to grow while tweens are live. Each
    // piece has its own height and moves down by one, so a tween lost or tied to the wrong piece
    // while growing shows in the final check.
    for (int i = 0; i < kPieces; ++i) {
        GameObject* go = scene.CreateObject("P");
        go->transform()->SetPosition({0, float(i), 0});
        Tweens::MoveY(go->transform(), float(i) - 1.f, 0.25f).SetEase(Ease::OutBack)
            .OnComplete([&] { ++completed; });
        pieces.push_back(go);
    }
    EXPECT_EQ(Tweens::liveCount(), kPieces);
    EXPECT_GE(Tweens::capacity(), kPieces);
    Frames(scene, 2);
    EXPECT_EQ(completed, kPieces);
    // Out-back overshoots on the way, yet the last step must land exactly on the target. ASSERT
    // stops at the first wrong piece instead of printing thousands.
    for (int i = 0; i < kPieces; ++i) ASSERT_EQ(pieces[i]->transform()->position().y, i - 1.f);
}

TEST(Tweens, HandlesOfEndedTweensNeverTouchTheTweenThatTakesTheirPlace) {
    Scene scene;
    GameObject* go = scene.CreateObject("Piece");
    // One frame long, so the handle is stale after a single step.
    Tween old = Tweens::MoveX(go->transform(), 1.f, 0.125f);
    Frames(scene, 1);
    EXPECT_FALSE(old.IsActive());
    // The next tween reuses the storage; the stale handle must not reach it.
    Tween fresh = Tweens::MoveY(go->transform(), 1.f, 0.5f);
    old.Kill();
    // Setters on a stale handle do nothing but still return it, so the chain goes on. Had the
    // delay of 10 s reached the fresh tween, it would not stand at its target four frames later.
    old.SetDelay(10).SetLoops(-1).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_TRUE(fresh.IsActive());
    Frames(scene, 4);
    EXPECT_EQ(go->transform()->position().y, 1.f);

    Tween empty;
    // A default handle refers to no tween and accepts the same calls without effect.
    empty.SetEase(Ease::Linear).Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(Tweens::Move(nullptr, {}, 1.f).IsActive()) << "no target: an empty handle";
}

TEST(Tweens, ChainFromCallbacksLoopAndBelongToTheirScene) {
    // Declared outside the block so that the handle outlives the scene its tween belonged to. With
    // 10 s to run, that tween can only have ended because the scene did.
    Tween fromOldScene;
    {
        Scene first;
        GameObject* go = first.CreateObject("Old");
        fromOldScene = Tweens::MoveX(go->transform(), 1.f, 10.f);
    }
    Scene scene;
    EXPECT_FALSE(fromOldScene.IsActive());
    fromOldScene.Kill();
    EXPECT_EQ(Tweens::liveCount(), 0) << "a new scene starts with no tweens";

    // Scale up, then back down from the completion, like a bomb's throw.
    GameObject* bomb = scene.CreateObject("Bomb");
    bool down = false;
    Tweens::Scale(bomb->transform(), 0.75f, 0.25f).OnComplete([&] {
        // The second tween is made while the first one completes. It takes its first step in the
        // next frame and starts from the 0.75 just reached, so two further frames finish it.
        Tweens::Scale(bomb->transform(), 0.25f, 0.25f).OnComplete([&] { down = true; });
    });
    Frames(scene, 2);
    EXPECT_EQ(bomb->transform()->localScale().x, 0.75f);
    Frames(scene, 2);
    EXPECT_TRUE(down);
    EXPECT_EQ(bomb->transform()->localScale().x, 0.25f);

    // Back and forth twice ends where it started; endless loops run until killed.
    GameObject* swing = scene.CreateObject("Swing");
    // Each loop is two frames, the second running backwards. Three frames stand half way back at
    // 0.5, and the fourth is at the start again.
    Tweens::MoveX(swing->transform(), 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(scene, 3);
    EXPECT_NEAR(swing->transform()->position().x, 0.5f, 1e-5f);
    Frames(scene, 1);
    EXPECT_EQ(swing->transform()->position().x, 0.f);
    Tween endless = Tweens::MoveY(swing->transform(), 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1);
    // Forty-one frames are 20 full loops of two frames and one frame more, which leaves the tween
    // half way through its next loop.
    Frames(scene, 41);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_NEAR(swing->transform()->position().y, 0.5f, 1e-4f);
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}
