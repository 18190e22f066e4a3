// ShopButtonUI: one skin's button in the shop grid: the skin's picture (tinted while locked), its
// name and a caption. A tap on an unlocked skin selects it and closes the shop; a tap on a locked
// one asks for a rewarded video, whose reward unlocks it.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"
#include "game/shop/item_data.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class SkinPainter;

class ShopButtonUI : public eng::Component {
public:
    ItemData* itemData = nullptr;
    eng::Image* spriteRenderer = nullptr;  // the picture
    SkinPainter* picture = nullptr;        // draws the skin on it
    eng::Ref<eng::Button> button;
    eng::Label* noticeTxt = nullptr;       // "Tap To Select" / "Ads To Unlock"
    eng::Label* nameTxt = nullptr;
    eng::ObjectRef lockIcon, selectedMark;
    eng::Color lockColor = eng::Color(0.55f, 0.57f, 0.7f, 0.9f);
    eng::Color unlockColor = eng::Color::White();

    static constexpr const char* kTapToSelect = "Tap To Select";
    static constexpr const char* kAdsToUnlock = "Ads To Unlock";

    // Reads the unlock state again and repaints.
    void Init();
    void OnTap();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    ~ShopButtonUI() override;

private:
    eng::HookId tapSub_ = 0, selectSub_ = 0;
};

}  // namespace game
