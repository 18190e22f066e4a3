// Selectable: a control with an `interactable` flag and a state tint on its target graphic
// (pressed while held, disabled while not interactable).
#pragma once
#include "engine/scene/scene.h"
#include "engine/ui/ui_control.h"

namespace eng {

class Image;

class Selectable : public UIControl {
public:
    bool interactable = true;
    // The image tinted by the state; the Image on this object when left empty.
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    bool IsInteractable() const override;
    // Held down by the pointer right now.
    bool isPressed() const { return pressed_; }

    void OnDisable() override;
    void LateUpdate() override;  // applies the tint
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerCancel() override;

protected:
    bool pressed_ = false;
};

}  // namespace eng
