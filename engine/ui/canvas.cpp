/*
 * Fits a UIRect to the main camera's view in Awake and again on each LateUpdate, so it follows a
 * moving or resized view.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace eng {

void Canvas::Awake() {
    UISystem::Of(scene());
    rect_ = GetComponent<UIRect>();
    if (!rect_) rect_ = gameObject()->AddComponent<UIRect>();
    Fit();
}

void Canvas::LateUpdate() { Fit(); }

void Canvas::Fit() {
    Camera* cam = Camera::main();
    if (!cam || !rect_) return;
    WorldRect view = cam->worldRect();
    Vec3 s = transform()->lossyScale();
    if (s.x == 0 || s.y == 0) return;
    rect_->pivot = {0.5f, 0.5f};
    // World size over scale gives local size: a view 16 wide at scale 2 needs width 8.
    rect_->size = {view.width() / s.x, view.height() / s.y};
    Vec3 p = transform()->position();
    transform()->SetPosition({(view.xMin + view.xMax) * 0.5f, (view.yMin + view.yMax) * 0.5f, p.z});
}

}  // namespace eng
