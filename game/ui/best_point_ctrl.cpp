/*
 * Rewrites its label with the best classic score on each LateUpdate, so it needs no change notice
 * from GameStatistic.
 */
#include "game/ui/best_point_ctrl.h"

#include <string>

#include "engine/render/text_renderer.h"
#include "game/core/game_statistic.h"

namespace game {

void BestPointCtrl::Awake() {
    if (!text) text = GetComponent<eng::TextRenderer>();
}

void BestPointCtrl::LateUpdate() {
    if (eng::TextRenderer* t = text.Get())
        t->text = std::to_string(GameStatistic::CurrentBestClassicScore());
}

}  // namespace game
