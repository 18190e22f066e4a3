/*
 * Keeps the star bar's state in static fields and announces changes through two hooks. A new game
 * sets the maximum, later steps add to the running total, light the first two stars once their
 * marks are passed and publish the value; lighting a star can also record the star count.
 */
#include "game/levels/level_star_bar.h"

#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/server_progress.h"
#include "game/levels/level_manager.h"

namespace game {

ENG_STATIC_RESET({
    LevelStarBar::maxValue = 0;
    LevelStarBar::value = 0;
    LevelStarBar::slideValue = 0;
    LevelStarBar::check1 = LevelStarBar::check2 = false;
    LevelStarBar::starsLit = 0;
    LevelStarBar::OnBarChange.Clear();
    LevelStarBar::OnStarProcess.Clear();
});

void LevelStarBar::SetSliderMaxValue(int n) {
    maxValue = n;
    value = slideValue = 0;
    check1 = check2 = false;
    starsLit = 0;
    OnBarChange.Invoke();
}

void LevelStarBar::SetSliderValue(int v) {
    slideValue += v;
    const bool furthest = LevelManager::OnFurthestLevel();
    // The marks are tested against the value shown before this step.
    if (value >= FirstMark() && !check1) {
        check1 = true;
        SetLevelStarProcess(0, furthest);
    }
    if (value >= SecondMark() && !check2) {
        check2 = true;
        SetLevelStarProcess(1, furthest);
    }
    value = slideValue;
    OnBarChange.Invoke();
}

void LevelStarBar::SetLevelStarProcess(int t, bool save) {
    if (t + 1 > starsLit) starsLit = t + 1;
    OnStarProcess.Invoke(t);
    if (!save) return;
    if (LevelManager::LoggedIn()) {
        ServerProgress* sp = GameStatistic::serverProgress;
        // The last unlocked level sits at count - 1, so an empty list is skipped.
        if (sp->unlockedLevelCount() > 0) sp->SetUnlockedLevelStar(sp->unlockedLevelCount() - 1, t + 1);
    } else {
        eng::Prefs::SetInt(HashConst::Key(HashConst::LevelStar, GameStatistic::CurrentLevel()), t + 1);
    }
}

}  // namespace game
