#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr int kBallLayer = 8;

// Records every contact callback its object receives.
struct Recorder : Component {
    std::vector<Collision2D> hits;
    std::vector<Collider2D*> triggers;
    std::function<void(const Collision2D&)> onHit;
    std::function<void(Collider2D*)> onTrigger;
    bool calledWhileStepping = false;

    void OnCollisionEnter2D(const Collision2D& c) override {
        Check();
        hits.push_back(c);
        if (onHit) onHit(c);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        Check();
        triggers.push_back(other);
        if (onTrigger) onTrigger(other);
    }
    void Check() {
        auto* w = scene()->GetSystem<PhysicsWorld>();
        if (w && w->stepping()) calledWhileStepping = true;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Take();
        scene = std::make_unique<Scene>();
        world = PhysicsWorld::Of(scene.get());
        world->SetGravity({0, 0});
    }

    // One frame of exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }

    GameObject* Box(const char* name, Vec2 pos, Vec2 size, int layer = 0, bool trigger = false) {
        GameObject* go = scene->CreateObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider2D>(size);
        c->isTrigger = trigger;
        c->friction = 0;
        return go;
    }

    GameObject* Ball(const char* name, Vec2 pos, Vec2 velocity, int layer = kBallLayer,
                     float radius = 0.1f) {
        GameObject* go = scene->CreateObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        rb->SetFreezeRotation(true);
        auto* c = go->AddComponent<CircleCollider2D>(radius);
        c->friction = 0;
        c->bounciness = 1;
        rb->SetVelocity(velocity);
        return go;
    }

    static Vec2 Pos(GameObject* go) { return go->transform()->position().xy(); }

    std::unique_ptr<Scene> scene;
    PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsTest, BallsOnTheBallLayerNeverTouchOnceTheMatrixSaysSo) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        SetUp();
        Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer, ignore);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(kBallLayer, kBallLayer), ignore);
        GameObject* a = Ball("a", {-1, 0}, {5, 0});
        GameObject* b = Ball("b", {1, 0}, {-5, 0});
        auto* ra = a->AddComponent<Recorder>();
        Step(40);  // 0.8 s: each ball would travel 4 units unhindered
        if (ignore) {
            EXPECT_TRUE(ra->hits.empty());
            EXPECT_NEAR(Pos(a).x, 3.f, 1e-3f);
            EXPECT_NEAR(Pos(b).x, -3.f, 1e-3f);
        } else {
            ASSERT_EQ(ra->hits.size(), 1u);
            EXPECT_EQ(ra->hits[0].gameObject, b);
            EXPECT_LT(Pos(a).x, Pos(b).x);
        }
    }
}

TEST_F(PhysicsTest, ChangingTheMatrixAppliesToBodiesThatAlreadyExist) {
    GameObject* a = Ball("a", {-1, 0}, {5, 0});
    GameObject* b = Ball("b", {1, 0}, {-5, 0});
    Step();
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    auto* ra = a->AddComponent<Recorder>();
    Step(40);
    EXPECT_TRUE(ra->hits.empty());
    EXPECT_GT(Pos(a).x, Pos(b).x);
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepNamingTheOtherObject) {
    GameObject* wall = Box("wall", {1, 0}, {0.2f, 4});
    GameObject* ball = Ball("ball", {0, 0}, {5, 0});
    auto* ballCollider = ball->GetComponent<CircleCollider2D>();
    auto* ballBody = ball->GetComponent<Rigidbody2D>();
    ballCollider->bounciness = 0;
    auto* onWall = wall->AddComponent<Recorder>();
    GameObject* spawned = nullptr;
    onWall->onHit = [&](const Collision2D&) {
        // Making and freeing bodies here is safe: Box2D has finished its step.
        scene->Destroy(ball);
        spawned = Box("spawned", {-3, 0}, {1, 1});
    };
    Step(30);

    ASSERT_EQ(onWall->hits.size(), 1u);
    const Collision2D& c = onWall->hits[0];
    EXPECT_EQ(c.gameObject, ball);
    EXPECT_EQ(c.collider, ballCollider);
    EXPECT_EQ(c.otherCollider, wall->GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.rigidbody, ballBody);
    EXPECT_NEAR(c.point.x, 0.9f, 0.03f);
    EXPECT_NEAR(c.normal.x, 1.f, 1e-4f);  // from the ball towards the wall
    EXPECT_NEAR(c.relativeVelocity.x, 5.f, 0.1f);  // the ball's velocity minus the wall's
    EXPECT_FALSE(onWall->calledWhileStepping);

    ASSERT_NE(spawned, nullptr);
    RaycastHit2D hit = Physics2D::Raycast({-6, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject, spawned);
    EXPECT_EQ(scene->Find("ball"), nullptr);
}

TEST_F(PhysicsTest, AContactIsDroppedWhenAnEarlierCallbackSwitchedAnObjectOff) {
    // Two balls hit two walls in the same step; whichever wall hears first switches the other
    // pair's ball off, so exactly one wall is told.
    GameObject* wallA = Box("wallA", {1, 0}, {0.2f, 1});
    GameObject* wallB = Box("wallB", {1, 3}, {0.2f, 1});
    GameObject* ballA = Ball("ballA", {0, 0}, {5, 0});
    GameObject* ballB = Ball("ballB", {0, 3}, {5, 0});
    auto* ra = wallA->AddComponent<Recorder>();
    auto* rb = wallB->AddComponent<Recorder>();
    ra->onHit = [&](const Collision2D&) { ballB->SetActive(false); };
    rb->onHit = [&](const Collision2D&) { ballA->SetActive(false); };
    Step(20);
    EXPECT_EQ(ra->hits.size() + rb->hits.size(), 1u);
}

TEST_F(PhysicsTest, TriggersReportEntryToBothObjects) {
    // A ball flying through a static trigger.
    {
        GameObject* zone = Box("zone", {1, 0}, {0.5f, 2}, 0, true);
        GameObject* ball = Ball("ball", {0, 0}, {5, 0});
        auto* onZone = zone->AddComponent<Recorder>();
        auto* onBall = ball->AddComponent<Recorder>();
        Step(30);
        ASSERT_EQ(onZone->triggers.size(), 1u);
        EXPECT_EQ(onZone->triggers[0], ball->GetComponent<CircleCollider2D>());
        ASSERT_EQ(onBall->triggers.size(), 1u);
        EXPECT_EQ(onBall->triggers[0], zone->GetComponent<BoxCollider2D>());
        EXPECT_TRUE(onZone->hits.empty());
        EXPECT_GT(Pos(ball).x, 2.f);  // a trigger stops nothing
        EXPECT_FALSE(onZone->calledWhileStepping);
    }
    // A kinematic brick moved down by its transform (a tween) into a static trigger line.
    {
        SetUp();
        GameObject* line = Box("line", {0, -2}, {6, 0.1f}, 0, true);
        GameObject* brick = Box("brick", {0, 0}, {0.5f, 0.5f});
        brick->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        auto* onLine = line->AddComponent<Recorder>();
        for (int i = 0; i < 30; ++i) {
            brick->transform()->SetPosition(Pos(brick) - Vec2{0, 0.1f});
            Step();
        }
        ASSERT_EQ(onLine->triggers.size(), 1u);
        EXPECT_EQ(onLine->triggers[0]->gameObject(), brick);
    }
    // A detector switched on over a static brick (no rigid body on either).
    {
        SetUp();
        GameObject* brick = Box("brick", {2, 0}, {0.5f, 0.5f});
        GameObject* detector = Box("detector", {0, 0}, {10, 0.2f}, 0, true);
        detector->SetActive(false);
        auto* onDetector = detector->AddComponent<Recorder>();
        Step(3);
        detector->SetActive(true);
        Step();
        ASSERT_EQ(onDetector->triggers.size(), 1u);
        EXPECT_EQ(onDetector->triggers[0]->gameObject(), brick);
    }
    // A floor with a solid collider and a trigger made solid and switched to a trigger later:
    // a ball stops on it, a falling token only enters the trigger.
    {
        SetUp();
        GameObject* floor = Box("floor", {0, -2}, {6, 1});
        auto* trigger = floor->AddComponent<BoxCollider2D>(Vec2{6, 1});
        trigger->offset = {0, 0.2f};
        trigger->isTrigger = true;
        auto* onFloor = floor->AddComponent<Recorder>();
        GameObject* ball = Ball("ball", {-1, 0}, {0, -5});
        GameObject* token = Ball("token", {1, 0}, {0, -5}, 3);
        token->GetComponent<CircleCollider2D>()->isTrigger = true;
        Step(40);
        ASSERT_EQ(onFloor->hits.size(), 1u);
        EXPECT_EQ(onFloor->hits[0].gameObject, ball);
        EXPECT_EQ(onFloor->hits[0].otherCollider, floor->GetComponent<BoxCollider2D>());
        // Once per pair of colliders: the ball meets the trigger, the token both floor shapes.
        auto entries = [&](GameObject* go) {
            return std::count_if(onFloor->triggers.begin(), onFloor->triggers.end(),
                                 [&](Collider2D* c) { return c->gameObject() == go; });
        };
        EXPECT_EQ(entries(ball), 1);
        EXPECT_EQ(entries(token), 2);
        EXPECT_LT(Pos(token).y, -3.f);  // fell through
    }
}

TEST_F(PhysicsTest, StillTriggersReportEveryEntryHoweverLongNothingCameNear) {
    // A ball bouncing between two far walls crosses a still trigger once each way, with long
    // quiet spells in between; the trigger reports every entry (inside: the ball's circle meets
    // the box after the step). Balls never meet balls, so the world sweeps them itself.
    world->IgnoreLayerCollision(kBallLayer, kBallLayer, true);
    GameObject* zone = Box("zone", {0, 0}, {0.4f, 2}, 0, true);
    Box("left", {-8, 0}, {0.2f, 4});
    Box("right", {8, 0}, {0.2f, 4});
    GameObject* ball = Ball("ball", {-1, 0.5f}, {5, 0});
    auto* onZone = zone->AddComponent<Recorder>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    int expected = 0;
    bool wasInside = false;
    auto track = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            Step();
            bool inside = std::fabs(Pos(ball).x) < 0.2f + 0.1f;
            if (inside && !wasInside) ++expected;
            wasInside = inside;
        }
    };
    track(1000);
    EXPECT_GE(expected, 5);
    EXPECT_EQ(static_cast<int>(onZone->triggers.size()), expected);

    // Put still far away for a while, then moved into the trigger and out again by its
    // transform: one entry each time in, none while it rests inside.
    rb->SetVelocity({0, 0});
    ball->transform()->SetPosition(Vec2{5, 0});
    Step(100);
    std::size_t before = onZone->triggers.size();
    for (int round = 0; round < 2; ++round) {
        ball->transform()->SetPosition(Vec2{0.1f, 0});
        Step(20);
        ball->transform()->SetPosition(Vec2{3, 0});
        Step(20);
    }
    EXPECT_EQ(onZone->triggers.size(), before + 2);
    // Out by a hair (its bounds no longer meet the trigger's, the broad phase's still do) and
    // back in: two entries again.
    for (int round = 0; round < 2; ++round) {
        ball->transform()->SetPosition(Vec2{0.1f, 0});
        Step(20);
        ball->transform()->SetPosition(Vec2{0.2f + 0.1f + 0.05f, 0});
        Step(20);
    }
    EXPECT_EQ(onZone->triggers.size(), before + 4);

    // A trigger switched off and on again where the still ball rests reports it again, as does
    // a ball that starts moving inside it and leaves and comes back.
    ball->transform()->SetPosition(Vec2{0.1f, 0});
    Step(20);
    before = onZone->triggers.size();
    zone->SetActive(false);
    Step(5);
    zone->SetActive(true);
    Step(5);
    EXPECT_EQ(onZone->triggers.size(), before + 1);
    rb->SetVelocity({0, 3});  // out of the top of the box, off the top wall of nothing: turn it back
    Step(40);
    rb->SetVelocity({0, -3});
    Step(40);
    EXPECT_EQ(onZone->triggers.size(), before + 2);
}

TEST_F(PhysicsTest, RaycastReturnsTheClosestSolidHitOnTheMaskedLayers) {
    Box("trigger", {1, 0}, {0.5f, 2}, 10, true);
    GameObject* near = Box("near", {2, 0}, {1, 1}, 11);
    GameObject* far = Box("far", {4, 0}, {1, 1}, 10);

    RaycastHit2D any = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(any);
    EXPECT_EQ(any.gameObject, near);  // the trigger in front is not seen
    EXPECT_NEAR(any.point.x, 1.5f, 1e-4f);

    RaycastHit2D masked = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, 1 << 10);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked.gameObject, far);
    EXPECT_EQ(masked.collider, far->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(masked.point.x, 3.5f, 1e-4f);
    EXPECT_NEAR(masked.point.y, 0.f, 1e-4f);
    EXPECT_NEAR(masked.normal.x, -1.f, 1e-4f);
    EXPECT_NEAR(masked.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(masked.fraction, 3.5f / Physics2D::kMaxCastDistance, 1e-6f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.f, 1 << 10));   // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));                  // no direction
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));                 // nothing behind
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, 1 << 12));

    // A shape around the origin is not reported; the next one is.
    RaycastHit2D fromInside = Physics2D::Raycast({2, 0}, {1, 0});
    EXPECT_EQ(fromInside.gameObject, far);

    // Switched off objects and disabled colliders are out of the world.
    near->SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject, far);
    near->SetActive(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject, near);
    near->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject, far);

    EXPECT_EQ(Physics2D::OverlapCircle({4, 0.9f}, 0.5f), far->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({4, 0.9f}, 0.5f, 1 << 11), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);  // only the trigger is there
}

TEST_F(PhysicsTest, RaycastsInABatchGiveTheSameHitsAsSingleOnes) {
    // Walls, a grid of bricks touching each other (rays meet some exactly at shared corners),
    // triggers among them and bricks on another layer.
    Box("left", {-4, 0}, {0.2f, 12});
    Box("right", {4, 0}, {0.2f, 12});
    Box("top", {0, 6}, {8, 0.2f});
    std::vector<GameObject*> bricks;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            Vec2 at{-3 + col * 1.f, 1 + row * 1.f};
            if ((row * 7 + col) % 5 == 0)
                Box("trigger", at, {1, 1}, 0, true);
            else
                bricks.push_back(Box("brick", at, {1, 1}, (row * 7 + col) % 4 == 0 ? 10 : 0));
        }
    Step();
    auto castAll = [](int mask) {
        std::vector<RaycastHit2D> hits;
        for (Vec2 origin : {Vec2{0, -2}, Vec2{-2.5f, -1}, Vec2{1.5f, 0.5f}}) {
            for (int i = 0; i < 360; ++i) {
                float a = i * kDeg2Rad;
                hits.push_back(Physics2D::Raycast(origin, {std::cos(a), std::sin(a)},
                                                  Physics2D::kInfinity, mask));
            }
            for (int col = 0; col <= 7; ++col)  // at the corners between bricks
                for (int row = 0; row <= 4; ++row)
                    hits.push_back(Physics2D::Raycast(
                        origin, Vec2{-3.5f + col, 0.5f + row} - origin, Physics2D::kInfinity, mask));
        }
        return hits;
    };
    auto expectSame = [](const std::vector<RaycastHit2D>& want, const std::vector<RaycastHit2D>& got) {
        ASSERT_EQ(want.size(), got.size());
        int hits = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(want[i].collider, got[i].collider);
            EXPECT_EQ(want[i].point, got[i].point);
            EXPECT_EQ(want[i].normal, got[i].normal);
            EXPECT_EQ(want[i].fraction, got[i].fraction);
            hits += want[i].collider != nullptr;
        }
        EXPECT_GT(hits, 100);
    };
    for (int mask : {Physics2D::kAllLayers, 1 << 0, 1 << 10}) {
        SCOPED_TRACE(mask);
        expectSame(castAll(mask), [&] {
            Physics2D::RaycastBatch batch;
            return castAll(mask);
        }());
    }
    // Shapes switched off or moved while a batch lives are seen so from then on.
    std::vector<RaycastHit2D> inBatch;
    {
        Physics2D::RaycastBatch batch;
        castAll(Physics2D::kAllLayers);
        bricks[3]->SetActive(false);
        bricks[8]->GetComponent<BoxCollider2D>()->SetEnabled(false);
        castAll(Physics2D::kAllLayers);
        bricks[1]->transform()->SetPosition({-1.5f, -0.5f});
        inBatch = castAll(Physics2D::kAllLayers);
    }
    expectSame(castAll(Physics2D::kAllLayers), inBatch);
}

TEST_F(PhysicsTest, BulletsNeverPassThroughThinWallsOrMovingBricks) {
    // A ball at 20 units per second in a closed box of walls 0.05 thick, among bricks that a
    // tween-like driver moves up and down every step.
    const float halfW = 2.f, halfH = 3.f, t = 0.05f;
    Box("left", {-halfW, 0}, {t, 2 * halfH});
    Box("right", {halfW, 0}, {t, 2 * halfH});
    Box("top", {0, halfH}, {2 * halfW, t});
    Box("bottom", {0, -halfH}, {2 * halfW, t});
    std::vector<GameObject*> bricks;
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Box("brick", {-1.2f + 1.2f * i, 0}, {0.5f, 0.5f});
        b->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        bricks.push_back(b);
    }
    GameObject* brickNoBody = Box("static brick", {0.6f, 2}, {0.5f, 0.5f});
    bricks.push_back(brickNoBody);

    GameObject* ball = Ball("ball", {0.3f, -2}, Vec2{0.37f, 0.93f}.Normalized() * 20.f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 10000; ++i) {
        for (std::size_t k = 0; k < bricks.size(); ++k) {
            Vec3 p = bricks[k]->transform()->position();
            // Gaps between pieces stay wider than the ball, so nothing can pinch it.
            float y = k == 3 ? 2.f + 0.3f * std::sin(0.05f * i) : 0.8f * std::sin(0.05f * i + k);
            bricks[k]->transform()->SetPosition({p.x, y, 0});
        }
        world->FixedStep(kStep);
        Vec2 v = rb->velocity();
        if (v.Length() > 0.5f) rb->SetVelocity(v.Normalized() * 20.f);
        Vec2 p = Pos(ball);
        ASSERT_LT(std::fabs(p.x), halfW) << "escaped at step " << i;
        ASSERT_LT(std::fabs(p.y), halfH) << "escaped at step " << i;
        for (GameObject* b : bricks) {
            Vec2 d = p - Pos(b);
            ASSERT_FALSE(std::fabs(d.x) < 0.2f && std::fabs(d.y) < 0.2f)
                << "inside " << b->name() << " at step " << i;
        }
    }
}

TEST_F(PhysicsTest, CollidersMovedByATweenAreHitWhereTheTweenLeftThem) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic brick" : "static brick");
        SetUp();
        GameObject* brick = Box("brick", {-2, 1}, {0.5f, 0.5f});
        if (kinematic) brick->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        auto* onBrick = brick->AddComponent<Recorder>();
        Tweens::Move(brick->transform(), {0, 0, 0}, 0.2f);
        Step(15);
        ASSERT_FALSE(Tweens::liveCount()) << "the tween has ended";

        RaycastHit2D hit = Physics2D::Raycast({0, -3}, {0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject, brick);
        EXPECT_NEAR(hit.point.y, -0.25f, 1e-3f);

        GameObject* ball = Ball("ball", {0, -2}, {0, 10});
        Step(30);
        ASSERT_EQ(onBrick->hits.size(), 1u);
        EXPECT_EQ(onBrick->hits[0].gameObject, ball);
        EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, 0) << "bounced back down";
    }
}

TEST_F(PhysicsTest, CollidersAreWhereTheirTransformsSay) {
    GameObject* parent = scene->CreateObject("parent");
    GameObject* box = Box("box", {0, 0}, {1, 1});
    box->SetParent(parent);

    box->transform()->SetPosition({3, 0});  // no step in between
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 2.5f, 1e-4f);

    parent->transform()->SetPosition({1, 0});  // children follow their parent
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 3.5f, 1e-4f);

    box->transform()->SetEulerZ(45);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 4.f - std::sqrt(0.5f), 1e-3f);
    box->transform()->SetEulerZ(0);

    // A grandparent moved, and a move to another parent that keeps the local place.
    GameObject* top = scene->CreateObject("top");
    parent->SetParent(top);
    top->transform()->SetPosition({2, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 5.5f, 1e-4f);
    Step();
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 5.5f, 1e-4f);
    GameObject* other = scene->CreateObject("other");
    other->transform()->SetPosition({-1, 0});
    box->transform()->SetParent(other->transform(), false);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 1.5f, 1e-4f);
    box->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).point.x, 5.5f, 1e-4f);
    top->transform()->SetPosition({0, 0});
    box->transform()->SetEulerZ(45);
    Step();

    // A kinematic brick moved quickly by its transform onto a resting ball pushes it
    // instead of passing over it.
    GameObject* ball = Ball("ball", {0, -3}, {0, 0}, 0, 0.1f);
    GameObject* brick = Box("brick", {0, 0}, {1, 0.2f});
    brick->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    auto* r = brick->AddComponent<Recorder>();
    Step();
    for (int i = 0; i < 8; ++i) {
        brick->transform()->SetPosition(Pos(brick) - Vec2{0, 0.5f});
        Step();
    }
    EXPECT_EQ(r->hits.size(), 1u);
    EXPECT_LT(Pos(ball).y, Pos(brick).y);
    // Rigidbody2D::SetPosition places without sweeping: jumping past the ball leaves it alone.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Vec2 ballAt = Pos(ball);
    brick->GetComponent<Rigidbody2D>()->SetPosition(ballAt - Vec2{0, 0.6f});
    Step();
    EXPECT_EQ(r->hits.size(), 1u);
    EXPECT_NEAR(Pos(brick).y, ballAt.y - 0.6f, 1e-4f);

    // A dynamic body placed by its transform is teleported and keeps its velocity.
    GameObject* mover = Ball("mover", {-5, 5}, {2, 0}, 0);
    Step();
    mover->transform()->SetPosition({-5, 8});
    Step();
    EXPECT_NEAR(Pos(mover).x, -5 + 2 * kStep, 1e-4f);
    EXPECT_NEAR(Pos(mover).y, 8.f, 1e-4f);
    EXPECT_NEAR(mover->GetComponent<Rigidbody2D>()->velocity().x, 2.f, 1e-4f);
}

TEST_F(PhysicsTest, ShapesFollowTheWorldScale) {
    GameObject* parent = scene->CreateObject("parent");
    parent->transform()->SetLocalScale(2);
    GameObject* circle = scene->CreateObject("circle", parent);
    circle->AddComponent<CircleCollider2D>(0.5f);
    EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, -1.f, 1e-4f);

    parent->transform()->SetLocalScale(Vec3{3, 1, 1});  // the larger axis counts
    EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, -1.5f, 1e-4f);

    GameObject* tri = scene->CreateObject("triangle");
    tri->transform()->SetPosition({0, 5});
    tri->transform()->SetLocalScale(Vec3{2, 0.5f, 1});
    tri->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-1, -1}, {1, -1}, {-1, 1}});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, 1}).point.y, 4.5f, 1e-4f);
    RaycastHit2D slope = Physics2D::Raycast({0, 10}, {0, -1});  // the long side, x + 4y = 0
    EXPECT_NEAR(slope.point.y, 5.f, 1e-4f);
    EXPECT_NEAR(slope.normal.x, 1 / std::sqrt(17.f), 1e-4f);
    EXPECT_NEAR(slope.normal.y, 4 / std::sqrt(17.f), 1e-4f);

    GameObject* box = Box("box", {5, 0}, {1, 1});
    box->transform()->SetLocalScale(Vec3{1, 4, 1});
    EXPECT_NEAR(Physics2D::Raycast({5, -5}, {0, 1}).point.y, -2.f, 1e-4f);
    box->transform()->SetLocalScale(0);  // no shape at zero scale, back when it grows again
    EXPECT_FALSE(Physics2D::Raycast({5, -5}, {0, 1}));
    box->transform()->SetLocalScale(1);
    EXPECT_NEAR(Physics2D::Raycast({5, -5}, {0, 1}).point.y, -0.5f, 1e-4f);
    EXPECT_FALSE(Log::Contains("no usable shape"));

    // A collider changed while something rests on it reports the contact only once.
    world->SetGravity({0, -9.81f});
    GameObject* floor = Box("floor", {0, -10}, {2, 0.5f});
    auto* onFloor = floor->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", {0, -9.5f}, {0, 0}, 0, 0.2f);
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    ball->GetComponent<CircleCollider2D>()->bounciness = 0;
    for (int i = 0; i < 60; ++i) {
        floor->transform()->SetLocalScale(Vec3{1.f + 0.01f * i, 1, 1});
        Step();
    }
    EXPECT_EQ(onFloor->hits.size(), 1u);
    EXPECT_NEAR(Pos(ball).y, -10 + 0.25f + 0.2f, 0.03f);
}

TEST_F(PhysicsTest, BadShapesAndPosesAreLeftOutWithALogLine) {
    GameObject* go = scene->CreateObject("line");
    go->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(Log::Contains("no usable shape"));
    EXPECT_FALSE(Physics2D::Raycast({1, -1}, {0, 1}));

    GameObject* ball = Ball("ball", {0, 3}, {1, 0});
    Step();
    ball->transform()->SetPosition({std::nanf(""), 0});
    Step();
    EXPECT_TRUE(Log::Contains("not a number"));
    ball->transform()->SetPosition({0, 3});
    Step();  // the world kept running and takes the body back
    EXPECT_NEAR(Pos(ball).x, kStep, 1e-4f);
}

TEST_F(PhysicsTest, ImpulsesChangeVelocityByTheMass) {
    struct Case {
        bool autoMass;
        float mass;
        float expected;  // velocity after an impulse of 1
    };
    const Case cases[] = {
        {false, 1.f, 1.f},
        {false, 4.f, 0.25f},
        {true, 0.f, 1.f / (3.14159265f * 0.25f)},  // circle of radius 0.5, density 1
    };
    for (const Case& c : cases) {
        GameObject* go = scene->CreateObject("body");
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>(0.5f);
        if (c.autoMass)
            rb->SetUseAutoMass(true);
        else
            rb->SetMass(c.mass);
        rb->AddImpulse({1, 0});
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        scene->Destroy(go);
    }
    // A kinematic body ignores impulses; switching back to dynamic lets it move again.
    GameObject* go = scene->CreateObject("ball");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetKinematic(true);
    rb->AddImpulse({1, 0});
    EXPECT_EQ(rb->velocity().x, 0.f);
    rb->SetKinematic(false);
    rb->AddImpulse({1, 0});
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
}

TEST_F(PhysicsTest, AForceActsForOneStepOnly) {
    GameObject* go = scene->CreateObject("body");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    go->AddComponent<CircleCollider2D>(0.5f);
    Step();
    rb->AddForce({4, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, 2 * kStep, 1e-5f);  // force / mass over one step
    Step(3);  // the force is gone: no further speed
    EXPECT_NEAR(rb->velocity().x, 2 * kStep, 1e-5f);
    rb->AddForce({-4, 0});
    rb->AddForce({-4, 0});
    Step(2);
    EXPECT_NEAR(rb->velocity().x, -2 * kStep, 1e-5f);
}

TEST_F(PhysicsTest, BodiesSleepWithTheirObjectAndGoWithIt) {
    GameObject* ball = Ball("ball", {0, 0}, {1, 0}, 0);
    Step();
    int bodies = world->bodyCount();
    ball->SetActive(false);
    Step(10);
    EXPECT_NEAR(Pos(ball).x, kStep, 1e-4f);  // a switched-off body does not move
    ball->transform()->SetPosition({5, 5});
    ball->SetActive(true);
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, 1.f, 1e-4f);
    Step();
    EXPECT_NEAR(Pos(ball).x, 5 + kStep, 1e-4f);

    scene->Destroy(ball);
    Step();
    EXPECT_EQ(world->bodyCount(), bodies - 1);
    // Tearing the scene down with live bodies and pending contacts is safe.
    Box("a", {0, 0}, {1, 1});
    Ball("b", {0, 0.5f}, {0, -1});
    scene.reset();
}

}  // namespace

namespace {

// A walled field like the game's with one brick of each shape (the square and the four right
// triangles), every ball flying at double speed.
struct TunnelField {
    static constexpr float kHalfW = 2.8f, kHalfH = 5.f, kWall = 0.1f, kRadius = 0.1f;
    static constexpr int kWallLayer = 9, kBrickLayer = 10;
    Scene* scene;
    std::vector<GameObject*> bricks;

    TunnelField(Scene* s, bool movingBricks) : scene(s) {
        Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
        Wall({-kHalfW - kWall / 2, 0}, {kWall, 2 * kHalfH + 2 * kWall});
        Wall({kHalfW + kWall / 2, 0}, {kWall, 2 * kHalfH + 2 * kWall});
        Wall({0, kHalfH + kWall / 2}, {2 * kHalfW, kWall});
        Wall({0, -kHalfH - kWall / 2}, {2 * kHalfW, kWall});
        const std::vector<std::vector<Vec2>> triangles = {
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}},
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}},
            {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}},
            {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
        for (int k = 0; k < 5; ++k) {
            GameObject* b = scene->CreateObject("brick");
            b->SetLayer(kBrickLayer);
            b->transform()->SetPosition(Target(k));
            b->transform()->SetLocalScale(0.5f);
            if (movingBricks) b->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
            Collider2D* c = k == 0 ? static_cast<Collider2D*>(b->AddComponent<BoxCollider2D>(
                                         Vec2{1, 1}))
                                   : b->AddComponent<PolygonCollider2D>(triangles[k - 1]);
            c->friction = 0;
            c->bounciness = 1;
            bricks.push_back(b);
        }
    }

    // Bricks 0..4, then the field's four corners.
    static Vec2 Target(int k) {
        if (k < 5) return {-2.f + k * 1.f, k % 2 ? 1.f : -1.f};
        int c = k - 5;
        return {c % 2 ? kHalfW : -kHalfW, c / 2 ? kHalfH : -kHalfH};
    }

    void Wall(Vec2 pos, Vec2 size) {
        GameObject* w = scene->CreateObject("wall");
        w->SetLayer(kWallLayer);
        w->transform()->SetPosition(pos);
        auto* c = w->AddComponent<BoxCollider2D>(size);
        c->friction = 0;
        c->bounciness = 1;
    }
};

}  // namespace

TEST_F(PhysicsTest, BallsAtDoubleSpeedNeverEscapeNorPassThroughAnyBrickShape) {
    // From every side, at 3 degree steps, balls fly at each brick and into each corner; the
    // distance to the target varies so that the impacts fall at every point of a step.
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "bricks moving" : "bricks still");
        SetUp();
        TunnelField field(scene.get(), moving);
        const int wallMask = 1 << TunnelField::kWallLayer;
        const int brickMask = 1 << TunnelField::kBrickLayer;
        const float speed = 20.f, r = TunnelField::kRadius;
        std::vector<GameObject*> balls;
        for (int target = 0; target < 9; ++target)
            for (int a = 0; a < 120; ++a) {
                float angle = a * 3.f * kDeg2Rad;
                Vec2 dir{std::cos(angle), std::sin(angle)};
                Vec2 from = TunnelField::Target(target) - dir * (0.8f + 0.05f * (a % 8));
                if (std::fabs(from.x) > TunnelField::kHalfW - 2 * r ||
                    std::fabs(from.y) > TunnelField::kHalfH - 2 * r ||
                    Physics2D::OverlapCircle(from, 2 * r, brickMask))
                    continue;
                balls.push_back(Ball("ball", from, dir * speed, kBallLayer, r));
            }
        ASSERT_GT(balls.size(), 600u);
        std::vector<Vec2> last;
        for (GameObject* b : balls) last.push_back(Pos(b));
        int escapes = 0, passes = 0;
        for (int frame = 0; frame < 40; ++frame) {
            if (moving)
                for (std::size_t k = 0; k < field.bricks.size(); ++k) {
                    Vec2 home = TunnelField::Target(static_cast<int>(k));
                    field.bricks[k]->transform()->SetPosition(
                        {home.x, home.y + 0.3f * std::sin(0.2f * frame + k), 0});
                }
            Step();
            for (std::size_t i = 0; i < balls.size(); ++i) {
                Vec2 p = Pos(balls[i]);
                Vec2 move = p - last[i];
                // Out of the field, or through a wall's face between two frames.
                if (std::fabs(p.x) > TunnelField::kHalfW - r + 0.01f ||
                    std::fabs(p.y) > TunnelField::kHalfH - r + 0.01f ||
                    (move.Length() > 0 && Physics2D::Raycast(last[i], move, move.Length(), wallMask)))
                    ++escapes;
                // Sunk into a brick (beyond the shapes' 0.01 skin), or crossed one between two
                // frames.
                if (Physics2D::OverlapCircle(p, r - 0.03f, brickMask) ||
                    (!moving && move.Length() > 0 &&
                     Physics2D::Raycast(last[i], move, move.Length(), brickMask)))
                    ++passes;
                last[i] = p;
                // Still shapes keep the speed; a moving brick adds its own, which the game's
                // speed refresh takes off again.
                auto* rb = balls[i]->GetComponent<Rigidbody2D>();
                if (!moving) EXPECT_NEAR(rb->velocity().Length(), speed, 0.01f);
                rb->SetVelocity(rb->velocity().Normalized() * speed);
            }
        }
        EXPECT_EQ(escapes, 0);
        EXPECT_EQ(passes, 0);
    }
}
