// RewardNotice: the bonus notice over the game-over panel when a reward bar reaches a mark. It
// shows "+10" or "+25" and pays that on claim; "no thanks" (held back for its first two
// seconds) and "back" close it without coins. In a level game the first claim of the install
// leads to the rating panel (when the scene has one), later claims straight to the result.
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class TextRenderer;
}  // namespace eng

namespace game {

class RewardNotice : public eng::Component {
public:
    eng::Ref<eng::TextRenderer> rewardAmount;
    eng::Ref<eng::Button> claimButon, noThanksButton, backButton;
    // Opens the rating panel (its close fills the level result); none: straight to the result.
    std::function<void()> showRate;

    static constexpr float kHoldBack = 2.f;  // unscaled seconds "no thanks" waits

    // Prepares the notice for `amount` coins; the caller then switches it on.
    void SetReward(int amount);
    void OnClaim();
    void OnNoThanks();

    void Start() override;
    void OnDestroy() override;

private:
    int amount_ = 0;
    std::vector<std::function<void()>> buttonSubs_;
};

}  // namespace game
