/*
 * Gets or adds the scene's UISystem on Awake and looks up the sibling UIRect.
 */
#include "engine/ui/ui_control.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UIControl::Awake() { UISystem::Of(scene()); }

UIRect* UIControl::rect() const { return GetComponent<UIRect>(); }

}  // namespace eng
