// ShopManager: the ball-skin shop window: a scrolling grid of two columns, one ShopButtonUI per
// skin, the player's coins, a tab for the ball skins and a back button.
#pragma once
#include <functional>
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "game/shop/item_data.h"

namespace eng {
class Button;
class Label;
class GridLayout;
class ScrollView;
}  // namespace eng

namespace game {

class ShopButtonUI;
class UIAnimationFlyIn;
class MenuToast;

class ShopManager : public eng::Component {
public:
    static inline ShopManager* instance = nullptr;
    // Closes the shop window (the switchboard slides it out); set with the scene.
    static inline std::function<void()> closeShop;
    // Asks for a rewarded video that unlocks skin `id`; set by the ads. Without it no video is
    // available, which the log says.
    static inline std::function<void(int id)> showUnlockVideo;
    // The skin a rewarded video was asked for (the ads' reward dispatch unlocks it).
    static inline int pendingUnlock = -1;

    std::vector<ItemData> itemDatas;
    eng::Template shopButtonTemplate;     // builds one ShopButtonUI
    eng::GridLayout* contentHolder = nullptr;
    eng::ScrollView* scroll = nullptr;
    std::vector<ShopButtonUI*> shopButtons;
    eng::Label* coinTxt = nullptr;
    eng::Ref<eng::Button> ballBtnTab, backBtn;
    std::vector<eng::ObjectRef> shopContainer;
    std::vector<eng::ObjectRef> coverImg;
    UIAnimationFlyIn* anim = nullptr;
    MenuToast* toast = nullptr;  // says when no video is available

    void CreatButton();
    void ActiveShopContainer(int shopIndex);
    static void ReInit();
    static void CloseShop();
    static void RequestUnlock(int id);
    // Unlocks skin id (the reward of a watched video) and refreshes the buttons.
    static void Unlock(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: only the static parts are let go here.
    ~ShopManager() override;

private:
    eng::HookId coinSub_ = 0, tabSub_ = 0, backSub_ = 0;
};

}  // namespace game
