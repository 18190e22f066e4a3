// BestPointCtrl: a label that always shows the stored best classic score.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class TextRenderer;
}

namespace game {

class BestPointCtrl : public eng::Component {
public:
    eng::Ref<eng::TextRenderer> text;  // this object's text when left empty

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
