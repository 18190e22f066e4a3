// PlayAgainPanel: a small stand-in for the end-of-game screens. When a game is over it dims the
// field, shows the score and offers "Play again", which restarts the current mode.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace eng {
class GameObject;
class Label;
class Button;
}  // namespace eng

namespace game {

class PlayAgainPanel : public eng::Component {
public:
    eng::GameObject* panel = nullptr;  // the dim backdrop, its texts and the button
    eng::Label* scoreTxt = nullptr;
    eng::Button* playAgainBtn = nullptr;
    float showDelay = 0.6f;  // seconds of unscaled time after the game ends

    void Start() override;
    void OnDestroy() override;

    // Builds the panel under the canvas (switched off until a game ends).
    static PlayAgainPanel* Create(eng::GameObject* canvas);

private:
    void Show();
    eng::HookId overSub_ = 0, stateSub_ = 0, clickSub_ = 0;
};

}  // namespace game
