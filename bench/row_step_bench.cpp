// The classic row step as the main thread pays for it at 3,000 saved entries: every listed
// piece moved and its saved entry updated, a new row placed, and the frame's changes handed to
// the store's writer (a real store file). The writer's own work is not on the main thread and
// is waited for outside the timing. Figure: time per row step (the "CPU" column is the main
// thread's processor time; stepMs and handOverMs split it).
// Two boards: /0 keeps a distinct switched-off clone for every broken entry (the worst case:
// every step walks 3,000 objects spread over memory); /1 sends broken pieces back to the pool as
// the game does, so new rows reuse their clones and the entries share about a hundred.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/core/hash_const.h"
#include "tests/game/game_scene_rig.h"

namespace {

namespace fs = std::filesystem;

// The main thread's own processor time (a busy machine's waits for a core left out).
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The objects the board's entries point at (a clone the pool handed out again counts once).
std::size_t DistinctClones(const std::vector<eng::Ref<game::Item>>& list) {
    std::unordered_set<const game::Item*> seen;
    for (auto& ref : list)
        if (auto* it = ref.Get()) seen.insert(it);
    return seen.size();
}

void BM_RowStepMainThread(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "rowbreaker-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        game::testing::GameSceneRig rig;
        auto store = eng::Store::Open(dir + "/prefs.sqlite");
        eng::Store::SetCurrent(store.get());
        game::BlockSpawner* board = game::BlockSpawner::instance;
        eng::Random::Seed(1);
        // Full rows until the board has listed the wanted number of entries, all but the last
        // rows broken, as late in a long game.
        const bool recycled = state.range(1) != 0;
        board->rowsSpawned = 60;
        std::size_t broken = 0;
        while (static_cast<long>(board->itemSpawned.size()) < state.range(0)) {
            board->ClassicModeProces();
            for (; broken + 90 < board->itemSpawned.size(); ++broken)
                if (auto* it = board->itemSpawned[broken].Get()) {
                    if (recycled)
                        it->ReturnToPool();
                    else
                        it->gameObject()->SetActive(false);
                }
        }
        eng::Tweens::KillAll();
        rig.scene->Frame(rig.kFrame);
        store->Flush();
        const int entries = eng::Prefs::GetInt(game::HashConst::BlockSpawnedSize);
        double stepMs = 0, handOverMs = 0;
        for (auto _ : state) {
            const double t0 = ThreadMs();
            board->ClassicModeProces();
            const double t1 = ThreadMs();
            store->CommitInBackground();
            const double t2 = ThreadMs();
            state.PauseTiming();
            stepMs += t1 - t0;
            handOverMs += t2 - t1;
            store->Flush();
            // Back to the same board: drop the new row and its moves.
            for (int k = 0; k < 9 && !board->itemSpawned.empty(); ++k) {
                if (auto* it = board->itemSpawned.back().Get()) eng::Pool::Recycle(it->gameObject());
                board->itemSpawned.pop_back();
            }
            board->rowsSpawned = 60;
            eng::Prefs::SetInt(game::HashConst::BlockSpawnedSize, entries);
            eng::Tweens::KillAll();
            rig.scene->Frame(rig.kFrame);
            store->Flush();
            state.ResumeTiming();
        }
        state.counters["entries"] = entries;
        state.counters["clones"] = static_cast<double>(DistinctClones(board->itemSpawned));
        // The two parts of the figure: the row step itself and the hand-over to the writer.
        const double n = static_cast<double>(state.iterations());
        state.counters["stepMs"] = stepMs / n;
        state.counters["handOverMs"] = handOverMs / n;
        eng::Store::SetCurrent(rig.store.get());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RowStepMainThread)
    ->ArgNames({"entries", "recycled"})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
