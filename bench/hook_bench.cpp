// Cost of raising a hook with 20 subscribers, as the game's busiest static hooks have.
#include <benchmark/benchmark.h>

#include "engine/scene/hook.h"

using namespace eng;

namespace {

void BM_HookInvoke(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Hook<int> hook;
    long sum = 0;
    for (int i = 0; i < n; ++i) hook += [&sum, i](int v) { sum += v + i; };
    int v = 0;
    for (auto _ : state) hook.Invoke(++v);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HookInvoke)->Arg(0)->Arg(1)->Arg(20);

}  // namespace
