/*
 * Fills the shop grid and answers what its cells ask for. Start builds the cells from itemDatas,
 * then ties the coin text to the coin hook and the two buttons to their actions. The static
 * functions reach the open window through instance, except where closeShop or showUnlockVideo is
 * set and takes over. An unlock is stored in the prefs first, and ReInit then has the cells read
 * it back.
 */
#include "game/shop/shop_manager.h"

#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_statistic.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/core/hash_const.h"
#include "game/shop/shop_button_ui.h"
#include "game/ui/menu_toast.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

ENG_STATIC_RESET({
    ShopManager::closeShop = {};
    ShopManager::showUnlockVideo = {};
    ShopManager::pendingUnlock = -1;
});

void ShopManager::Awake() { instance = this; }

void ShopManager::OnDestroy() {
    // The buttons are held by Ref, so one that has already gone yields null and is skipped.
    if (eng::Button* b = ballBtnTab.Get()) b->onClick.Unsubscribe(tabSub_);
    if (eng::Button* b = backBtn.Get()) b->onClick.Unsubscribe(backSub_);
    tabSub_ = backSub_ = 0;
}

ShopManager::~ShopManager() {
    // The coin hook is static and its callback captures this, so it must be let go here even when
    // OnDestroy was skipped.
    GameStatistic::OnCoinChange.Unsubscribe(coinSub_);
    // A newer shop may have taken instance in its Awake; it must not be cleared by the older one
    // going away.
    if (instance == this) instance = nullptr;
}

void ShopManager::Start() {
    if (contentHolder) {
        if (auto* rect = contentHolder->gameObject()->GetComponent<eng::UIRect>()) {
            float w = rect->size.x;
            // Two columns share the width at 1.5 to 1: a holder 6 wide gives cells of 3 by 2.
            contentHolder->cellSize = {w * 0.5f, w * 0.5f / 1.5f};
        }
    }
    CreatButton();
    coinSub_ = GameStatistic::OnCoinChange.Subscribe([this] {
        if (coinTxt) coinTxt->text = std::to_string(GameStatistic::CurrentCoin());
    });
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    ActiveShopContainer(0);
    if (eng::Button* b = ballBtnTab.Get()) tabSub_ = b->onClick.Subscribe([this] { ActiveShopContainer(0); });
    if (eng::Button* b = backBtn.Get()) backSub_ = b->onClick.Subscribe([] { CloseShop(); });
    // Lays the new cells out at once, so the scroll position is set on content that has its final
    // size.
    if (contentHolder) contentHolder->LayoutNow();
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void ShopManager::CreatButton() {
    if (!contentHolder || !shopButtonTemplate.build) return;
    eng::Transform* holder = contentHolder->transform();
    for (std::size_t i = 0; i < itemDatas.size(); ++i) {
        eng::GameObject* go = gameObject()->scene()->CreateObject(
            shopButtonTemplate.name + " " + std::to_string(i), holder->gameObject());
        // The cell stays inactive while it is built, so its button does not wake up before
        // itemData is set.
        go->SetActive(false);
        shopButtonTemplate.build(go);
        auto* b = go->GetComponent<ShopButtonUI>();
        if (!b) continue;
        itemDatas[i].id = static_cast<int>(i);
        // The button keeps a pointer into the vector, so itemDatas must not grow or be reassigned
        // once the cells exist.
        b->itemData = &itemDatas[i];
        shopButtons.push_back(b);
        go->SetActive(true);
    }
}

void ShopManager::ActiveShopContainer(int shopIndex) {
    for (std::size_t i = 0; i < shopContainer.size(); ++i)
        if (eng::GameObject* c = shopContainer[i].Get()) c->SetActive(static_cast<int>(i) == shopIndex);
    for (auto& c : coverImg)
        if (eng::GameObject* g = c.Get()) g->SetActive(false);
}

void ShopManager::ReInit() {
    if (!instance) return;
    for (ShopButtonUI* b : instance->shopButtons) b->Init();
}

void ShopManager::CloseShop() {
    if (closeShop) {
        closeShop();
        return;
    }
    if (!instance) return;
    eng::GameObject* go = instance->gameObject();
    if (instance->anim)
        instance->anim->DoHide([go] { go->SetActive(false); });
    else
        go->SetActive(false);
}

void ShopManager::RequestUnlock(int id) {
    if (showUnlockVideo) {
        showUnlockVideo(id);
        return;
    }
    pendingUnlock = id;
    // The skin and the reward type are set before the video is shown, so the reward finds them
    // whenever it arrives.
    AdsManager::BallId = id;
    AdsManager::SetReward(RewardType::AdsToUnlockBall);
    if (VideoAdsInitialize::instance && VideoAdsInitialize::instance->ShowRewardedVideo()) return;
    eng::Log::Line("No ad available: skin " + std::to_string(id) + " stays locked");
    if (instance && instance->toast) instance->toast->Show(AdsManager::kNoAds);
}

void ShopManager::Unlock(int id) {
    eng::Prefs::SetInt(HashConst::Key(HashConst::BallUnlock, id), 1);
    ReInit();
}

}  // namespace game
