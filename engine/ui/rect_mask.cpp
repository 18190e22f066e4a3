/*
 * Gives the UIRect's world rect as the clip area, or false without a rect.
 */
#include "engine/ui/rect_mask.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"

namespace eng {

bool RectMask::ClipRect(WorldRect& out) const {
    const UIRect* r = GetComponent<UIRect>();
    if (!r) return false;
    out = r->worldRect();
    return true;
}

}  // namespace eng
