// Button: raises onPress when pressed, onRelease when the gesture ends, and onClick when
// released over the button.
#pragma once
#include "engine/scene/hook.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable {
public:
    Hook<> onPress;
    Hook<> onRelease;
    Hook<> onClick;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerCancel() override;

private:
    bool held_ = false;  // onPress raised and onRelease not yet
};

}  // namespace eng
