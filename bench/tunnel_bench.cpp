// Tunnelling at double speed: 200 balls at 20 units a second in a walled field of 81 bricks of
// every shape (the square and the four right triangles) that step down a row now and then, as
// the board does. Counts, per million ball-frames, the balls that left the field or went
// through a wall between two frames (escapes) and those that sank into or crossed a brick
// (passes). Both must stay 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

constexpr int kBallLayer = 8, kWallLayer = 9, kBrickLayer = 10;
constexpr float kHalfW = 2.8f, kHalfH = 5.f, kRadius = 0.1f, kSpeed = 20.f, kStep = 0.02f;
constexpr float kPitch = 0.56f;

struct Field {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    PhysicsWorld* world = PhysicsWorld::Of(scene.get());
    std::vector<GameObject*> bricks, balls;
    std::vector<Vec2> home, last;
    long frame = 0;
    float lastDown = 0;

    Field() {
        Log::SetEcho(false);
        Random::Seed(11);
        world->SetGravity({0, 0});
        world->IgnoreLayerCollision(kBallLayer, kBallLayer, true);
        const float t = 0.1f;
        Wall({-kHalfW - t / 2, 0}, {t, 2 * kHalfH + 2 * t});
        Wall({kHalfW + t / 2, 0}, {t, 2 * kHalfH + 2 * t});
        Wall({0, kHalfH + t / 2}, {2 * kHalfW, t});
        Wall({0, -kHalfH - t / 2}, {2 * kHalfW, t});
        const std::vector<std::vector<Vec2>> triangles = {
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}},
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}},
            {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}},
            {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                int k = (r * 9 + c) % 5;
                GameObject* b = scene->CreateObject("brick");
                b->SetLayer(kBrickLayer);
                Vec2 at{(c - 4) * kPitch, 4.3f - r * kPitch};
                b->transform()->SetPosition(at);
                b->transform()->SetLocalScale(0.5f);
                b->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
                Collider2D* col = k == 0 ? static_cast<Collider2D*>(
                                               b->AddComponent<BoxCollider2D>(Vec2{1, 1}))
                                         : b->AddComponent<PolygonCollider2D>(triangles[k - 1]);
                col->friction = 0;
                col->bounciness = 1;
                bricks.push_back(b);
                home.push_back(at);
            }
        for (int i = 0; i < 200; ++i) {
            GameObject* ball = scene->CreateObject("ball");
            ball->SetLayer(kBallLayer);
            ball->transform()->SetPosition({-2.5f + 5.f * i / 200, -4.6f + 0.3f * (i % 3)});
            auto* rb = ball->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0);
            rb->SetBullet(true);
            rb->SetFreezeRotation(true);
            auto* col = ball->AddComponent<CircleCollider2D>(kRadius);
            col->friction = 0;
            col->bounciness = 1;
            float a = Random::Range(0.15f, 3.f);
            rb->SetVelocity(Vec2{std::cos(a), std::sin(a)} * kSpeed);
            balls.push_back(ball);
            last.push_back(ball->transform()->position().xy());
        }
    }

    void Wall(Vec2 pos, Vec2 size) {
        GameObject* w = scene->CreateObject("wall");
        w->SetLayer(kWallLayer);
        w->transform()->SetPosition(pos);
        auto* c = w->AddComponent<BoxCollider2D>(size);
        c->friction = 0;
        c->bounciness = 1;
    }

    // One frame; counts what went wrong in it.
    void Step(long& escapes, long& passes) {
        // Every 2 s the board steps a row over 0.3 s: three rows down, then three back up.
        long phase = frame % 600;
        float down = std::min(3.f, float(phase / 100) + std::min(1.f, (phase % 100) / 15.f));
        if (phase >= 300) down = 3.f - std::min(3.f, float((phase - 300) / 100) +
                                                     std::min(1.f, (phase % 100) / 15.f));
        const bool still = down == lastDown;
        lastDown = down;
        for (std::size_t k = 0; k < bricks.size(); ++k)
            bricks[k]->transform()->SetPosition({home[k].x, home[k].y - down * kPitch, 0});
        ++frame;
        world->FixedStep(kStep);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            auto* rb = balls[i]->GetComponent<Rigidbody2D>();
            Vec2 p = balls[i]->transform()->position().xy(), move = p - last[i];
            if (std::fabs(p.x) > kHalfW - kRadius + 0.01f ||
                std::fabs(p.y) > kHalfH - kRadius + 0.01f ||
                (move.Length() > 0 &&
                 Physics2D::Raycast(last[i], move, move.Length(), 1 << kWallLayer)))
                ++escapes;
            // Sunk into a brick (beyond the shapes' 0.01 skin), or through one between two
            // frames while the board stood still.
            if (Physics2D::OverlapCircle(p, kRadius - 0.03f, 1 << kBrickLayer) ||
                (still && move.Length() > 0 &&
                 Physics2D::Raycast(last[i], move, move.Length(), 1 << kBrickLayer)))
                ++passes;
            last[i] = p;
            // The game's speed refresh: a moving brick's push is taken off again.
            Vec2 v = rb->velocity();
            if (v.Length() > 0.1f) rb->SetVelocity(v.Normalized() * kSpeed);
            // A ball that falls to the floor goes up again at a new angle, as the next shot.
            if (p.y < -kHalfH + 0.3f && v.y < 0) {
                float a = Random::Range(0.15f, 3.f);
                rb->SetVelocity(Vec2{std::cos(a), std::sin(a)} * kSpeed);
            }
        }
    }
};

void BM_TunnellingAtDoubleSpeed(benchmark::State& state) {
    Field field;
    long escapes = 0, passes = 0, ballFrames = 0;
    for (auto _ : state) {
        for (int f = 0; f < 5000; ++f) field.Step(escapes, passes);  // a million ball-frames
        ballFrames += 5000 * long(field.balls.size());
    }
    state.counters["escapesPerMillionBallFrames"] = escapes * 1e6 / double(ballFrames);
    state.counters["passesPerMillionBallFrames"] = passes * 1e6 / double(ballFrames);
}
BENCHMARK(BM_TunnellingAtDoubleSpeed)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
