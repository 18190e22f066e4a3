/*
 * Keeps a pressed flag from the pointer callbacks and turns it, together with `interactable`, into
 * the image's tint on each LateUpdate.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace eng {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::LateUpdate() {
    Image* g = targetGraphic ? targetGraphic.Get() : GetComponent<Image>();
    if (!g) return;
    // Disabled outranks pressed, so a control made not interactable while held shows
    // disabledColor.
    g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = true; }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }
void Selectable::OnPointerCancel() { pressed_ = false; }

}  // namespace eng
