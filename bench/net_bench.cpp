// The network layer's per-frame and per-answer costs: polling the HTTP client every frame,
// reading a leaderboard answer, writing the progress record and form-encoding it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/net/http.h"
#include "engine/net/json.h"

namespace {

// A leaderboard answer with N score entries, as the backend sends it.
std::string LeaderboardText(int n) {
    eng::JsonValue scores = eng::JsonValue::array();
    for (int i = 0; i < n; ++i)
        scores.push_back({{"id", i},
                          {"game", {{"id", 1}, {"name", "Rowbreaker"}}},
                          {"score", 100000 - i * 37},
                          {"level", i % 99},
                          {"user", {{"id", 1000 + i}, {"username", "player" + std::to_string(i)}}}});
    return eng::Json::Dump({{"data", {{"scores", scores}}}});
}

// The progress record with N unlocked levels.
eng::JsonValue ProgressRecord(int levels) {
    eng::JsonValue v = {{"tnt", 10}, {"laze", 10}, {"thunder", 10}, {"_100", 10}, {"bar", 10},
                        {"coin", 12345}, {"levelStatus", 3}, {"_100status", 1}};
    eng::JsonValue unlocked = eng::JsonValue::array();
    for (int i = 0; i < levels; ++i) unlocked.push_back({{"id", i}, {"star", i % 4}});
    v["allUnlockedLevel"] = unlocked;
    return v;
}

void BM_HttpPollIdle(benchmark::State& state) {
    for (auto _ : state) eng::Http::Poll();
}
BENCHMARK(BM_HttpPollIdle);

void BM_JsonParseLeaderboard(benchmark::State& state) {
    const std::string text = LeaderboardText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto v = eng::Json::Parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseLeaderboard)->Arg(10)->Arg(100)->Arg(1000);

void BM_JsonDumpProgressAndEncodeForm(benchmark::State& state) {
    const eng::JsonValue record = ProgressRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string form = eng::Http::EncodeForm({{"game_id", "1"}, {"score", eng::Json::Dump(record)}});
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_JsonDumpProgressAndEncodeForm)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
