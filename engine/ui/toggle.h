// Toggle: an on/off switch flipped by a click. Its `graphic` object (a check mark, a dot) is
// shown exactly while it is on.
#pragma once
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/ui/selectable.h"

namespace eng {

class Toggle : public Selectable {
public:
    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Hook<bool> onValueChanged;
    ObjectRef graphic;

    void Start() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace eng
