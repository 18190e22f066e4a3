// The heaviest frame of the game, measured for simulation and drawing apart: a classic board
// of 81 bricks (9 x 9, every shape, 25 to 100 hits), 200 balls in flight (the 100-balls start
// plus the +100 booster), the hit particles they raise and the HUD.
//
// BM_HeaviestFrameSimulation: one whole frame of the scene (input, physics, updates, tweens,
// the store's commit) with nothing drawn. BM_HeaviestFrameDrawing/W/H: drawing that frame
// offscreen in the software renderer. HEAVIEST_FRAME_SHOT=dir writes a screenshot of the
// drawn frame per size into dir.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/board/saved_board_entry.h"
#include "tests/game/game_scene_rig.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct HeaviestScene : game::testing::GameSceneRig {
    game::BallLauncher* launcher = nullptr;
    std::vector<game::Block*> bricks;

    HeaviestScene() {
        eng::Random::Seed(7);
        game::GameCoreManager::SetGAMESTATE(game::GameState::INIT_CLASSIC);
        scene->Frame(kFrame);
        launcher = game::BallLauncher::instance;
        game::BlockSpawner* board = game::BlockSpawner::instance;
        for (auto& it : board->itemSpawned)  // the opening row makes way
            if (it.Get()) eng::Pool::Recycle(it.Get()->gameObject());
        board->itemSpawned.clear();
        const float s = board->BlockScale(), pitch = s + board->Gap();
        for (int row = 0; row < 9; ++row)
            for (int c = 0; c < 9; ++c) {
                const int n = eng::Prefs::GetInt(game::HashConst::BlockSpawnedSize);
                eng::Vec3 at = board->GetPosition(c);
                at.y -= row * pitch;
                eng::GameObject* go = eng::Pool::Spawn(board->blockTemplate, at, board->transform());
                go->transform()->SetLocalScale(s);
                auto* b = go->GetComponent<game::Block>();
                b->UpdateSprite((row * 9 + c) % 5);
                b->id = n;
                eng::Prefs::SetInt(game::HashConst::BlockSpawnedSize, n + 1);
                bricks.push_back(b);
            }
        Refill();
        // Two boosters of 100 on the launcher's one ball; one ball a frame leaves the launcher.
        game::BallLauncher::OnAdd100Ball.Invoke();
        game::BallLauncher::OnAdd100Ball.Invoke();
        launcher->delayLauchBalls = 0;
        eng::Vec3 p = launcher->transform()->position();
        launcher->worldPosition = p + eng::Vec3{0.6f, 3, 0};
        launcher->StartDrag();
        launcher->OnDrag();
        launcher->EndDrag();
        for (int f = 0; f < 260; ++f) Frame();
    }

    // Hits back to 25..100, so that the board stays full however long the run.
    void Refill() {
        for (std::size_t k = 0; k < bricks.size(); ++k) {
            game::Block* b = bricks[k];
            if (!b->gameObject()->activeSelf()) b->gameObject()->SetActive(true);
            b->SetHits(25 + static_cast<int>((k * 37) % 76));
        }
    }

    // One frame, then (outside the measurement) every falling ball low on the field turns
    // back up, so that the whole volley stays in flight and the turn never ends.
    void Frame() {
        scene->Frame(kFrame);
        if (++frames % 30 == 0) Refill();
        const float low = launcher->transform()->position().y + 1.2f;
        for (auto& ref : launcher->balls) {
            game::Ball* b = ref.Get();
            if (!b || !b->gameObject()->activeSelf() || !b->rb) continue;
            eng::Vec2 v = b->rb->velocity();
            if (b->transform()->position().y < low && v.y < 0) b->rb->SetVelocity({v.x, -v.y});
        }
    }

    int InFlight() const {
        int n = 0;
        for (auto& b : launcher->balls)
            if (b && b->gameObject()->activeSelf()) ++n;
        return n;
    }

    long frames = 0;
};

void BM_HeaviestFrameSimulation(benchmark::State& state) {
    HeaviestScene rig;
    long inFlight = 0;
    for (auto _ : state) {
        rig.scene->Frame(kFrame);
        state.PauseTiming();
        inFlight += rig.InFlight();
        rig.Frame();  // the next frame's scene, unmeasured
        state.ResumeTiming();
    }
    state.counters["inFlight"] = static_cast<double>(inFlight) / state.iterations();
}
BENCHMARK(BM_HeaviestFrameSimulation)->Unit(benchmark::kMillisecond);

void BM_HeaviestFrameDrawing(benchmark::State& state) {
    HeaviestScene rig;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto* rs = rig.scene->GetSystem<eng::RenderSystem>();
    if (!rs) rs = rig.scene->AddSystem<eng::RenderSystem>();
    if (!rs->OpenOffscreen(w, h)) {
        state.SkipWithError(rs->error().c_str());
        return;
    }
    rig.Frame();  // the layout follows the new screen size
    rs->Draw();   // warms the caches, as every frame after the first finds them warm
    if (const char* dir = std::getenv("HEAVIEST_FRAME_SHOT"))
        rs->Screenshot(std::string(dir) + "/heaviest_frame_" + std::to_string(w) + "x" +
                       std::to_string(h) + ".png");
    for (auto _ : state) {
        state.PauseTiming();
        rig.Frame();
        state.ResumeTiming();
        rs->Draw();
    }
    state.counters["inFlight"] = rig.InFlight();
}
BENCHMARK(BM_HeaviestFrameDrawing)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
