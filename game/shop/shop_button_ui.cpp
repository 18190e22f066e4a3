/*
 * Drives one skin's card in the shop. Init redraws the card from the stored preferences and runs
 * on enabling, on start and whenever a ball is selected, so a selection on one card also refreshes
 * the others. A tap either asks ShopManager for an unlock or selects the skin and closes the shop.
 */
#include "game/shop/shop_button_ui.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/shop/shop_manager.h"
#include "game/shop/skin_painter.h"

namespace game {

void ShopButtonUI::OnEnable() { Init(); }

void ShopButtonUI::Start() {
    if (eng::Button* b = button.Get()) tapSub_ = b->onClick.Subscribe([this] { OnTap(); });
    selectSub_ = GameStatistic::OnSelectBall.Subscribe([this] { Init(); });
    Init();
}

void ShopButtonUI::OnDestroy() {
    if (eng::Button* b = button.Get()) b->onClick.Unsubscribe(tapSub_);
    tapSub_ = 0;
}

// This subscription lasts until destruction; the static hook outlives the card, and its handler
// holds this.
ShopButtonUI::~ShopButtonUI() { GameStatistic::OnSelectBall.Unsubscribe(selectSub_); }

void ShopButtonUI::Init() {
    if (!itemData) return;
    const std::string key = HashConst::Key(HashConst::BallUnlock, itemData->id);
    // Must precede the read below, or the starting skin would show as locked on a fresh install.
    if (itemData->id == 0) eng::Prefs::SetInt(key, 1);
    itemData->isUnlock = eng::Prefs::GetInt(key) == 1;
    if (picture) {
        picture->skin = itemData->id;
        picture->Paint(itemData->id);
    }
    if (spriteRenderer) spriteRenderer->tint = itemData->isUnlock ? unlockColor : lockColor;
    if (noticeTxt) noticeTxt->text = itemData->isUnlock ? kTapToSelect : kAdsToUnlock;
    if (nameTxt) nameTxt->text = itemData->main.name;
    if (eng::GameObject* l = lockIcon.Get()) l->SetActive(!itemData->isUnlock);
    if (eng::GameObject* m = selectedMark.Get())
        m->SetActive(itemData->isUnlock && GameStatistic::CurrentBall() == itemData->id);
}

void ShopButtonUI::OnTap() {
    if (!itemData) return;
    // The request leaves isUnlock as it is; the card opens up only when Init next finds 1 under
    // its key.
    if (!itemData->isUnlock) {
        ShopManager::RequestUnlock(itemData->id);
        return;
    }
    // Stored and announced at once, so the launcher wears the skin before the next shot.
    GameStatistic::SetCurrentBall(itemData->id);
    ShopManager::CloseShop();
    eng::Log::Line("Select Ball: " + std::to_string(eng::Prefs::GetInt(HashConst::CurrentBall)));
}

}  // namespace game
