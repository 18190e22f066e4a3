/*
 * Converts between a rect's size and pivot, its object's transform and world space. localRect is
 * the base of the other queries, which push its corners or centre through the transform or bring a
 * world point back into local space. Anchoring writes the transform: SetAnchor places the rect at
 * once and LateUpdate repeats it to follow the parent or camera.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace eng {

void UIRect::SetAnchor(Vec2 anchorPoint, Vec2 offset) {
    anchored_ = true;
    // LateUpdate pauses itself while the rect is not anchored, so it must be woken here or the
    // rect would be placed just once.
    ResumeLateUpdate();
    anchor = anchorPoint;
    anchoredPosition = offset;
    ApplyAnchor();
}

void UIRect::ApplyAnchor() {
    if (!anchored_ || !gameObject()) return;
    Transform* t = transform();
    GameObject* parent = gameObject()->parent();
    UIRect* parentRect = parent ? parent->GetComponent<UIRect>() : nullptr;
    if (parentRect) {
        WorldRect pr = parentRect->localRect();
        Vec3 p = t->localPosition();
        // In a parent 4 wide with a centred pivot, anchor.x 1 and offset -0.5 give -2 + 4 - 0.5 =
        // 1.5.
        t->SetLocalPosition({pr.xMin + anchor.x * pr.width() + anchoredPosition.x,
                             pr.yMin + anchor.y * pr.height() + anchoredPosition.y, p.z});
        return;
    }
    Camera* cam = Camera::main();
    // Without a main camera the position stays as it was; LateUpdate tries again.
    if (!cam) return;
    WorldRect view = cam->worldRect();
    Vec3 p = t->position();
    t->SetPosition({view.xMin + anchor.x * view.width() + anchoredPosition.x,
                    view.yMin + anchor.y * view.height() + anchoredPosition.y, p.z});
}

WorldRect UIRect::localRect() const {
    // Size 4 x 2 with pivot (0.5, 1) gives x -2..2 and y -2..0.
    return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

WorldRect UIRect::worldRect() const {
    WorldRect l = localRect();
    const Transform* t = transform();
    // Rotation can make any corner the extreme one, so all four are measured.
    Vec3 c[4] = {t->TransformPoint({l.xMin, l.yMin, 0}), t->TransformPoint({l.xMax, l.yMin, 0}),
                 t->TransformPoint({l.xMax, l.yMax, 0}), t->TransformPoint({l.xMin, l.yMax, 0})};
    WorldRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) {
        r.xMin = std::min(r.xMin, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.xMax = std::max(r.xMax, p.x);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

Vec2 UIRect::worldCenter() const {
    WorldRect l = localRect();
    return transform()->TransformPoint({(l.xMin + l.xMax) * 0.5f, (l.yMin + l.yMax) * 0.5f, 0}).xy();
}

bool UIRect::ContainsWorld(Vec2 world) const {
    Vec3 s = transform()->lossyScale();
    if (s.x == 0 || s.y == 0) return false;  // a rect shrunk to nothing covers nothing
    // Uses the rect's own depth, so the point lies in its plane before the inverse transform.
    Vec3 p = transform()->InverseTransformPoint({world.x, world.y, transform()->position().z});
    WorldRect l = localRect();
    return p.x >= l.xMin && p.x <= l.xMax && p.y >= l.yMin && p.y <= l.yMax;
}

void UIRect::LateUpdate() {
    if (!anchored_) {
        PauseLateUpdate();  // nothing to place until SetAnchor
        return;
    }
    ApplyAnchor();
}

}  // namespace eng
