// Rate: one star of the rate prompt. A press on it lights the stars up to it.
#pragma once
#include "engine/ui/ui_control.h"

namespace eng {
class Image;
}

namespace game {

class Rate : public eng::UIControl {
public:
    int intdex = 0;                 // 0-based, set by the prompt
    eng::Image* rateImg = nullptr;  // the star's picture

    void OnPointerDown(const eng::PointerEvent& e) override;
    void OnPointerClick(const eng::PointerEvent&) override {}
};

}  // namespace game
