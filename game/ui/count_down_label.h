// CountDownLabel: shows a countdown's whole seconds left ("5" ... "1", "0" once it ran out).
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class TextRenderer;
}

namespace game {

class CountDown;

class CountDownLabel : public eng::Component {
public:
    eng::Ref<CountDown> countDown;
    eng::Ref<eng::TextRenderer> text;  // this object's when left empty

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
