// MoreGameCtrl: a panel with the store pages of two other games of ours and an OK button.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
}

namespace game {

class MoreGameCtrl : public eng::Component {
public:
    eng::Ref<eng::Button> game1Btn, game2Btn, okBtn;

    void Start() override;
    void OnDestroy() override;

private:
    eng::HookId s1_ = 0, s2_ = 0, s3_ = 0;
};

}  // namespace game
