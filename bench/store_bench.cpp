// The store's end-of-frame commit: one transaction holding N changed keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// Times only the commit: setting the keys happens with the clock paused, and filling the store
// happens before the loop.
void BM_StoreCommitFrame(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    // mkdtemp writes the unique suffix over the six X's in place, so the path has to be a mutable
    // string.
    std::string dir = (fs::temp_directory_path() / "rowbreaker-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::Log::SetEcho(false);
    {
        auto store = eng::Store::Open(dir + "/prefs.sqlite");
        std::vector<std::string> keys;
        // A store of realistic size (a saved board and the progress) of which N keys change.
        for (int i = 0; i < 2000; ++i) {
            keys.push_back("BlockHits" + std::to_string(i));
            store->SetInt(keys.back(), i);
        }
        // Commits the 2000 starting keys first, so that the timed commits carry just the changed
        // ones.
        store->Commit();
        int frame = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // Each pass writes a number the previous pass did not, so the rewritten keys really
            // change.
            ++frame;
            for (int i = 0; i < changed; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], frame);
            state.ResumeTiming();
            if (!store->Commit()) state.SkipWithError("commit failed");
        }
        // Items are keys, not commits: 10 iterations at Arg(1000) count as 10000.
        state.SetItemsProcessed(state.iterations() * changed);
    }
    eng::Log::SetEcho(true);
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreCommitFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
