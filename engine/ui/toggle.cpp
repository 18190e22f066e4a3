/*
 * Flips the stored state on a click and keeps the graphic's active flag in step with it.
 */
#include "engine/ui/toggle.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        // No event without a change, but a graphic assigned since then still gets synced.
        ShowGraphic();
        return;
    }
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent&) { SetIsOn(!isOn_); }

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

}  // namespace eng
