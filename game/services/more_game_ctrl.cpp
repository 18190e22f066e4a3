/*
 * Connects a panel's three buttons to their actions: two look up a game's address in Links at each
 * press and open it, the third switches the panel's object off.
 */
#include "game/services/more_game_ctrl.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/services/links.h"

namespace game {

void MoreGameCtrl::Start() {
    if (eng::Button* b = game1Btn.Get()) s1_ = b->onClick.Subscribe([] { Links::Open(Links::MoreGame(1)); });
    if (eng::Button* b = game2Btn.Get()) s2_ = b->onClick.Subscribe([] { Links::Open(Links::MoreGame(2)); });
    if (eng::Button* b = okBtn.Get()) s3_ = b->onClick.Subscribe([this] { gameObject()->SetActive(false); });
}

// The ids from Start are needed here to remove the handlers.
void MoreGameCtrl::OnDestroy() {
    if (eng::Button* b = game1Btn.Get()) b->onClick.Unsubscribe(s1_);
    if (eng::Button* b = game2Btn.Get()) b->onClick.Unsubscribe(s2_);
    if (eng::Button* b = okBtn.Get()) b->onClick.Unsubscribe(s3_);
}

}  // namespace game
