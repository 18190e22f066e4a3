// AdOverlay: the ad on screen, drawn in the game's own look. While a network shows a full-screen
// ad its panel covers the game (marked "Ad", with a countdown, a progress bar and a close
// button: closing a rewarded video before its end is a skip; an interstitial can be closed after
// its first seconds). While a banner shows, the play area leaves a strip at the bottom for it.
#pragma once
#include "engine/scene/component.h"

namespace eng {
class Button;
class GameObject;
class Label;
class Transform;
}  // namespace eng

namespace game {

class AdOverlay : public eng::Component {
public:
    // Share of the window's height the banner strip takes.
    static constexpr float kBannerShare = 0.08f;

    eng::GameObject* panel = nullptr;
    eng::Label* title = nullptr;
    eng::Label* countdown = nullptr;
    eng::Label* source = nullptr;
    eng::Transform* progress = nullptr;  // the bar's fill, grown from its left end
    float progressWidth = 0;             // the whole bar, world units
    eng::Button* closeButton = nullptr;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refresh();
};

}  // namespace game
