// UIControl: base of every component that can take a pointer gesture (buttons, toggles, sliders,
// input fields, scroll views). The UISystem finds the topmost raycast-target graphic (an Image or
// Label) under a press, then the nearest control on that object or above it, and hands that
// control the gesture until release: down, drags, up, then click when released over it.
#pragma once
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace eng {

class UIRect;

class UIControl : public Component {
public:
    // Makes sure the scene has a UISystem; subclasses that override Awake call this first.
    void Awake() override;

    // Whether the control takes presses now; the hit test skips it otherwise.
    virtual bool IsInteractable() const { return isActiveAndEnabled(); }
    // Whether a press on this control turns into a drag of a scroll view around it once the
    // pointer moves past the drag threshold.
    virtual bool PassesDragToScroll() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the control it was pressed on (after OnPointerUp).
    virtual void OnPointerClick(const PointerEvent&) {}
    // The gesture was taken away before its end (a scroll view took the drag, the control was
    // switched off or made not interactable); no up or click follows.
    virtual void OnPointerCancel() {}

    // The UIRect on this object, or null.
    UIRect* rect() const;
};

}  // namespace eng
