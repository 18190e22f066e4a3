// Physics step cost with a full board: 200 balls bouncing in a walled field with 9 x 9 bricks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// Balls and board pieces sit on separate layers, so ball against ball can be switched off and the
// aim ray can test the board alone.
constexpr int kBallLayer = 8;
constexpr int kBoardLayer = 10;

struct Board {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    // Must stay declared after scene: members are initialised in declaration order, and this
    // initialiser already calls scene.get().
    PhysicsWorld* world = PhysicsWorld::Of(scene.get());
    std::vector<GameObject*> bricks;

    Board(int balls, bool kinematicBricks) {
        Log::SetEcho(false);
        world->SetGravity({0, 0});
        world->IgnoreLayerCollision(kBallLayer, kBallLayer, true);
        const float halfW = 2.8f, halfH = 5.f;
        Wall({-halfW, 0}, {0.1f, 2 * halfH});
        Wall({halfW, 0}, {0.1f, 2 * halfH});
        Wall({0, halfH}, {2 * halfW, 0.1f});
        Wall({0, -halfH}, {2 * halfW, 0.1f});
        // Bricks are 0.56 - 0.5 = 0.06 apart, too narrow for a ball, but the outer columns end at
        // 4 * 0.56 + 0.25 = 2.49, which leaves 0.26 up to the wall's inner face at 2.75.
        const float pitch = 0.56f, size = 0.5f;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                GameObject* b = scene->CreateObject("brick");
                b->SetLayer(kBoardLayer);
                b->transform()->SetPosition({(c - 4) * pitch, 4.2f - r * pitch});
                // Only bricks that a benchmark moves get a body; otherwise they are bare colliders
                // like the walls.
                if (kinematicBricks) b->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
                auto* col = b->AddComponent<BoxCollider2D>(Vec2{size, size});
                col->friction = 0;
                bricks.push_back(b);
            }
        for (int i = 0; i < balls; ++i) {
            GameObject* ball = scene->CreateObject("ball");
            ball->SetLayer(kBallLayer);
            // With 200 balls the starts are 0.025 apart and overlap, which works because the ball
            // layer ignores itself.
            ball->transform()->SetPosition({-2.5f + 5.f * i / balls, -4.5f});
            auto* rb = ball->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0);
            // At speed 10 a ball covers 0.2 units in a 0.02 step, twice a wall's thickness, so
            // without continuous collision it could tunnel through.
            rb->SetBullet(true);
            rb->SetFreezeRotation(true);
            auto* col = ball->AddComponent<CircleCollider2D>(0.1f);
            col->friction = 0;
            col->bounciness = 1;
            // Angles run from 0.3 to just under 2.8 radians, where the sine is positive, so every
            // ball starts upwards, towards the bricks.
            float a = 0.3f + 2.5f * i / balls;
            rb->SetVelocity(Vec2{std::cos(a), std::sin(a)} * 10.f);
        }
        // Let the balls spread over the field first.
        for (int i = 0; i < 100; ++i) world->FixedStep(0.02f);
    }

    void Wall(Vec2 pos, Vec2 size) {
        GameObject* w = scene->CreateObject("wall");
        w->SetLayer(kBoardLayer);
        w->transform()->SetPosition(pos);
        w->AddComponent<BoxCollider2D>(size)->friction = 0;
    }
};

void BM_PhysicsStep200Balls81Bricks(benchmark::State& state) {
    Board board(200, false);
    for (auto _ : state) board.world->FixedStep(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep200Balls81Bricks)->Unit(benchmark::kMicrosecond);

// The same board while a row step tweens every brick downwards.
void BM_PhysicsStepWhileBricksMove(benchmark::State& state) {
    Board board(200, true);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Acts as a speed: each step shifts a brick by at most 0.05 * 0.02 = 0.001. The sine
        // changes sign, so the shifts cancel out about every 105 steps and the board keeps its
        // shape however long the run.
        float dy = 0.05f * std::sin(t * 3.f);
        for (GameObject* b : board.bricks) {
            Vec3 p = b->transform()->position();
            b->transform()->SetPosition({p.x, p.y + dy * 0.02f, 0});
        }
        board.world->FixedStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepWhileBricksMove)->Unit(benchmark::kMicrosecond);

// The launcher's aim ray against the full board.
void BM_AimRaycast(benchmark::State& state) {
    Board board(200, false);
    float a = 0;
    for (auto _ : state) {
        a += 0.01f;
        // The direction's x swings between -1 and 1 while y stays 1, so the ray sweeps within 45
        // degrees of vertical. The mask takes a bit, not a layer number, and lets the ray pass the
        // balls.
        RaycastHit2D hit = Physics2D::Raycast({0, -4.5f}, {std::sin(a), 1.f}, Physics2D::kInfinity,
                                              1 << kBoardLayer);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_AimRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
