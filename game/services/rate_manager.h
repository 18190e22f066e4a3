// RateManager: the rate prompt, a row of stars and a confirm button. Confirming with the fourth
// star or a later one lit sends the player to the game's store page; fewer stars only close the
// prompt. The last tapped star is remembered for the run (starRate).
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
}

namespace game {

class Rate;
class UIAnimationFlyIn;

class RateManager : public eng::Component {
public:
    static inline int starRate = 0;  // index of the last tapped star, 0-based

    eng::Ref<eng::Button> rateButton, backBtn;
    eng::ObjectRef ratePanel;  // the prompt's object (this one when left empty)
    UIAnimationFlyIn* anim = nullptr;
    std::vector<Rate*> rateBtn;  // the stars, in order
    eng::Color grayBtn = eng::Color::Hex(0x3a4170);
    eng::Color yellowBtn = eng::Color::Hex(0xffc83d);
    eng::ObjectRef registerAndWin;  // hint to register, hidden after logging in
    // Runs once the prompt has closed (the reward notice shows the level result there).
    std::function<void()> onClosed;

    static RateManager* Instance() { return instance; }

    void ShowRate();
    void InitRate();
    static void OnClickRateBtn(int star);
    // Opens the prompt: switches it on and slides it in.
    void Open(std::function<void()> closed = {});

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    ~RateManager() override;

private:
    static inline RateManager* instance = nullptr;
    void Confirm();
    void Back();
    void Closed();
    void Light(int upTo);
    eng::HookId confirmSub_ = 0, backSub_ = 0, loginDone_ = 0;
};

}  // namespace game
