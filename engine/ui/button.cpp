/*
 * Turns pointer callbacks into hooks, with held_ pairing each onRelease with an earlier press.
 */
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    held_ = true;
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
    Selectable::OnPointerUp(e);
    if (!held_) return;
    // Cleared before the hook runs, so a handler that cancels the gesture raises no second
    // onRelease.
    held_ = false;
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { onClick.Invoke(); }

void Button::OnPointerCancel() {
    Selectable::OnPointerCancel();
    if (!held_) return;
    held_ = false;
    onRelease.Invoke();
}

}  // namespace eng
