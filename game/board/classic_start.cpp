/*
 * Starts a classic game, either fresh or from the saved one, by switching the game state to
 * INIT_CLASSIC. Both paths use the same state, so resumeRequested_ tells them apart, and
 * TakeResume reads and clears it in one step.
 */
#include "game/board/classic_start.h"

#include <utility>

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"

namespace game {

void StartClassicGame() {
    if (GameCoreManager* core = GameCoreManager::instance) core->ResetData();
    GameStatistic::SetClassicScore(-GameStatistic::CurrentClassicScore());
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
}

struct ClassicStartReset {
    static void Run() { ClassicStart::resumeRequested_ = false; }
};
ENG_STATIC_RESET({ ClassicStartReset::Run(); });

bool ClassicStart::HasGameInProgress() {
    return eng::Prefs::GetInt(HashConst::BlockSpawnedSize) > 0 && eng::Prefs::GetInt(kEndedKey) == 0;
}

void ClassicStart::Resume() {
    if (!HasGameInProgress()) {
        StartClassicGame();
        return;
    }
    eng::Log::Line("Resuming the saved classic game");
    resumeRequested_ = true;
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    // The request stands only during the state change above, so TakeResume must be called before
    // that returns; dropping it here keeps a later new game from being taken for a resume.
    resumeRequested_ = false;
    // A new classic game holds one ball: the saved game gets back every ball it had.
    if (BallLauncher* l = BallLauncher::instance) {
        // Only the shortfall is spawned: with 5 saved and 1 held, 4 are added.
        const int total = eng::Prefs::GetInt(HashConst::BallCalssicMode);
        while (static_cast<int>(l->balls.size()) < total) l->SpawnBall(false);
    }
}

bool ClassicStart::TakeResume() { return std::exchange(resumeRequested_, false); }

void ClassicStart::MarkEnded(bool ended) { eng::Prefs::SetInt(kEndedKey, ended ? 1 : 0); }

}  // namespace game
