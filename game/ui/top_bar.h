// TopBar: the score, best-score and coin labels of the in-game top bars. Each label that is
// set follows its statistic through the GameStatistic hooks: coins (one label per mode's bar),
// the classic score, the best classic score, the 100-balls score. The numbers stand alone: the
// bar's captions ("SCORE", "BEST") name them, so "Score - 36" never reads as a subtraction.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class TextRenderer;
}

namespace game {

class TopBar : public eng::Component {
public:
    eng::Ref<eng::TextRenderer> coinTextTopClassic, coinTextTopLevel, coinTextTop100;
    eng::Ref<eng::TextRenderer> currentClassicScoreTxt;
    eng::Ref<eng::TextRenderer> currentBestClassicTxt;
    eng::Ref<eng::TextRenderer> _100ballScoreTxt;

    // Subscribes every label, then writes each one through its statistic's setter.
    void Start() override;
    void OnDestroy() override;
    ~TopBar() override { Unsubscribe(); }

    void ShowCoin();
    void ShowClassicScore();
    void ShowBestClassic();
    void Show100BallScore();

private:
    void Unsubscribe();
    eng::HookId coinId_ = 0, scoreId_ = 0, bestId_ = 0, score100Id_ = 0;
};

}  // namespace game
