// Board costs in the whole game scene: the classic row step (every listed piece moved and its
// saved entry rewritten, a new row drawn and placed, the store committed) on a board that has
// listed N pieces, and a row blast chaining through a full row of boom bricks.
#include <benchmark/benchmark.h>


#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/scene/game_scene.h"
#include "tests/game/game_scene_rig.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct BoardRig : game::testing::GameSceneRig {
    game::BlockSpawner* board = game::BlockSpawner::instance;
};

void BM_ClassicRowStep(benchmark::State& state) {
    BoardRig rig;
    game::BlockSpawner* board = rig.board;
    eng::Random::Seed(1);
    // Full rows until the list holds the wanted number of pieces (most of them broken, as in
    // a long game: the list keeps every piece of the game).
    board->rowsSpawned = 60;
    while (static_cast<long>(board->itemSpawned.size()) < state.range(0)) {
        board->ClassicModeProces();
        for (std::size_t i = 0; i + 90 < board->itemSpawned.size(); ++i)
            if (auto* it = board->itemSpawned[i].Get()) it->gameObject()->SetActive(false);
    }
    eng::Tweens::KillAll();
    rig.scene->Frame(kFrame);
    eng::Prefs::Save();
    const bool commit = state.range(1) != 0;
    const int entries = eng::Prefs::GetInt(game::HashConst::BlockSpawnedSize);
    for (auto _ : state) {
        board->ClassicModeProces();
        if (commit) eng::Prefs::Save();
        state.PauseTiming();
        // Back to the same board: drop the new row and its moves.
        for (int k = 0; k < 9 && !board->itemSpawned.empty(); ++k) {
            if (auto* it = board->itemSpawned.back().Get()) eng::Pool::Recycle(it->gameObject());
            board->itemSpawned.pop_back();
        }
        board->rowsSpawned = 60;
        eng::Prefs::SetInt(game::HashConst::BlockSpawnedSize, entries);
        eng::Tweens::KillAll();
        rig.scene->Frame(kFrame);  // the tween system lets go of the killed moves
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(board->itemSpawned.size());
}
BENCHMARK(BM_ClassicRowStep)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"pieces", "commit"})
    ->Unit(benchmark::kMicrosecond);

void BM_RowBlastChain(benchmark::State& state) {
    BoardRig rig;
    game::BlockSpawner* board = rig.board;
    const float s = board->BlockScale();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<game::Block*> row;
        for (int c = 0; c < 9; ++c) {
            const int n = eng::Prefs::GetInt(game::HashConst::BlockSpawnedSize);
            game::SavedBoardEntry(n).SetInt(game::HashConst::BoomType, 1);
            eng::GameObject* go =
                eng::Pool::Spawn(board->blockTemplate, board->GetPosition(c), board->transform());
            go->transform()->SetLocalScale(s);
            auto* b = go->GetComponent<game::Block>();
            b->UpdateSprite(0);
            b->SetHits(5);
            b->id = n;
            eng::Prefs::SetInt(game::HashConst::BlockSpawnedSize, n + 1);
            row.push_back(b);
        }
        rig.scene->Frame(kFrame);
        state.ResumeTiming();
        row[0]->DoExplosion();
        row[0]->ReturnToPool();
        // Until every brick of the row has gone (each blast lives two or three frames).
        for (int f = 0; f < 30; ++f) {
            rig.scene->Frame(kFrame);
            bool any = false;
            for (auto* b : row) any = any || b->gameObject()->activeSelf();
            if (!any) break;
        }
    }
}
BENCHMARK(BM_RowBlastChain)->Unit(benchmark::kMicrosecond);

}  // namespace
