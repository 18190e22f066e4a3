/*
 * Shows and hides the level-selection screen, through UIManager when there is one and by the
 * object's active flag otherwise. Opening also refreshes the star total and scrolls to the stored
 * furthest level. Start subscribes to the back button and to two static game hooks; OnDestroy
 * drops the first and the destructor the other two, since their callbacks hold this grid's
 * pointer.
 */
#include "game/levels/level_grid.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

void LevelGrid::Awake() { instance = this; }

void LevelGrid::OnDestroy() {
    if (eng::Button* b = backBtn.Get()) b->onClick.Unsubscribe(backSub_);
    backSub_ = 0;
}

LevelGrid::~LevelGrid() {
    GameCoreManager::ActionOnInitLevelMode.Unsubscribe(initSub_);
    GameCoreManager::ActionOnPrePlay.Unsubscribe(preSub_);
    // Another grid may have taken instance over by now; its pointer must survive.
    if (instance == this) instance = nullptr;
}

void LevelGrid::Start() {
    if (eng::Button* b = backBtn.Get()) backSub_ = b->onClick.Subscribe([this] { Close(); });
    // A level starting takes the grid away (the tips or the game show instead).
    auto off = [this] { gameObject()->SetActive(false); };
    initSub_ = GameCoreManager::ActionOnInitLevelMode.Subscribe(off);
    preSub_ = GameCoreManager::ActionOnPrePlay.Subscribe(off);
}

void LevelGrid::OnEnable() { Refresh(); }

int LevelGrid::TotalStars() {
    // 132 is the length LevelManager::First gets from its default totalLevel, 99 + 99 / 3, so a
    // changed totalLevel needs a changed bound here.
    int total = 0;
    // The catalogue's store keys: "LevelStar" + index, 0 to 3 each.
    for (int i = 0; i < 132; ++i) total += std::clamp(eng::Prefs::GetInt(HashConst::Key(HashConst::LevelStar, i)), 0, 3);
    return total;
}

void LevelGrid::Refresh() {
    if (starTotal) starTotal->text = "\u2605 " + std::to_string(TotalStars());
}

void LevelGrid::Open() {
    if (UIManager::instance)
        UIManager::instance->FlyIn(screens::kLevelGrid);
    else
        gameObject()->SetActive(true);
    Refresh();
    if (!scroll || !grid) return;
    grid->LayoutNow();
    // Scroll so the furthest level reached is in view (rows of four).
    const int furthest = std::max(0, eng::Prefs::GetInt(HashConst::CurrentLevel));
    const int rows = std::max(1, (grid->transform()->childCount() + 3) / 4);
    // The row above it stays in view too.
    const int row = std::max(0, furthest / 4 - 1);
    // With 132 buttons there are 33 rows; furthest 50 lies in row 12, so row is 11, t is 11 / 32
    // and the position about 0.66. Level 0 gives position 1.
    const float t = rows > 1 ? static_cast<float>(row) / static_cast<float>(rows - 1) : 0.f;
    scroll->SetVerticalNormalizedPosition(1.f - std::clamp(t, 0.f, 1.f));
}

void LevelGrid::Close() {
    if (UIManager::instance)
        UIManager::instance->FlyOut(screens::kLevelGrid);
    else
        gameObject()->SetActive(false);
}

}  // namespace game
