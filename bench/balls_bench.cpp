// Ball costs in the whole game scene: a frame of a classic turn of 101 balls (the +100
// booster, fired one a frame; physics, the floor's counting, the markers, the launcher's frame
// tick), and one aiming step (the aim ray and the two dotted lines).
#include <benchmark/benchmark.h>


#include "engine/scene/scene.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_core_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/game_scene_rig.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct GameRig : game::testing::GameSceneRig {
    game::BallLauncher* launcher = nullptr;

    GameRig() {
        game::GameCoreManager::SetGAMESTATE(game::GameState::INIT_CLASSIC);
        scene->Frame(kFrame);
        launcher = game::BallLauncher::instance;
    }
    void Shoot(float dx) {
        launcher->worldPosition = launcher->transform()->position() + eng::Vec3{dx, 3, 0};
        launcher->StartDrag();
        launcher->OnDrag();
        launcher->EndDrag();
    }
};

void BM_FrameOfAHundredBallTurn(benchmark::State& state) {
    GameRig rig;
    rig.launcher->delayLauchBalls = 0;  // one ball a frame, so most of them fly at once
    long turns = 0, inFlight = 0;
    for (auto _ : state) {
        if (game::GameCoreManager::GAMESTATE() == game::GameState::GAMEOVER) {
            state.PauseTiming();  // a lost game: start another one
            game::GameCoreManager::instance->RestartEvent();
            state.ResumeTiming();
        }
        if (rig.launcher->ableToLaunch &&
            game::GameCoreManager::GAMESTATE() == game::GameState::PLAY) {
            state.PauseTiming();
            game::BallLauncher::OnAdd100Ball.Invoke();
            rig.Shoot(turns % 2 ? 0.7f : -0.7f);
            ++turns;
            state.ResumeTiming();
        }
        rig.scene->Frame(kFrame);
        for (auto& b : rig.launcher->balls)
            if (b && b->gameObject()->activeSelf()) ++inFlight;
    }
    state.counters["turns"] = static_cast<double>(turns);
    // Balls in flight, on average over the measured frames.
    state.counters["inFlight"] = static_cast<double>(inFlight) / state.iterations();
}
BENCHMARK(BM_FrameOfAHundredBallTurn)->Unit(benchmark::kMicrosecond);

void BM_AimStep(benchmark::State& state) {
    GameRig rig;
    game::BallLauncher* l = rig.launcher;
    eng::Vec3 p = l->transform()->position();
    l->worldPosition = p + eng::Vec3{0.5f, 3, 0};
    l->StartDrag();
    float dx = -2;
    for (auto _ : state) {
        l->worldPosition = p + eng::Vec3{dx, 3, 0};
        l->OnDrag();
        dx = dx > 2 ? -2 : dx + 0.01f;
    }
}
BENCHMARK(BM_AimStep);

}  // namespace
