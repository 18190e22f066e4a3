// Cost of advancing the tween library: one frame's pass over 1000 live tweens (a long game's
// row step moves that many pieces at once), and the cost of starting a batch of them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;

void BM_TweenAdvance(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    Tweens::SetCapacity(1000, 1000);
    int updates = 0;
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateObject("Piece");
        go->transform()->SetPosition({float(i % 9), float(i / 9), 0});
        // Endless back-and-forth moves, so every tween stays live for the whole run.
        auto t = Tweens::MoveY(go->transform(), -5.f, 0.25f)
                     .SetEase(Ease::OutBack)
                     .SetLoops(-1, LoopType::Yoyo);
        if (i % 4 == 0) t.OnUpdate([&updates] { ++updates; });
    }
    TweenSystem* sys = Tweens::System();
    Time::BeginFrame(kFrame);  // past the frame the tweens were made in
    for (auto _ : state) {
        Time::BeginFrame(kFrame);
        sys->AfterRoutines();
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["live"] = sys->liveCount();
}
BENCHMARK(BM_TweenAdvance)->Arg(1000)->Arg(5000);

// Starting a row step's worth of tweens and running them to the end.
void BM_TweenStartAndFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    Tweens::SetCapacity(1000, 1000);
    std::vector<Transform*> pieces;
    for (int i = 0; i < n; ++i) pieces.push_back(scene.CreateObject("Piece")->transform());
    TweenSystem* sys = Tweens::System();
    for (auto _ : state) {
        for (Transform* t : pieces) Tweens::MoveY(t, t->position().y - 1.f, 0.25f);
        for (int f = 0; f < 17; ++f) {
            Time::BeginFrame(kFrame);
            sys->AfterRoutines();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStartAndFinish)->Arg(1000);

}  // namespace
