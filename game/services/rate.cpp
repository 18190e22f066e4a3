/*
 * Passes the index of a pressed star on to RateManager.
 */
#include "game/services/rate.h"

#include "game/services/rate_manager.h"

namespace game {

void Rate::OnPointerDown(const eng::PointerEvent&) { RateManager::OnClickRateBtn(intdex); }

}  // namespace game
