/*
 * Draws a sprite that takes its size and pivot from the UIRect at each Render, and tests world
 * points against the same rect.
 */
#include "engine/ui/image.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace eng {

Image::Image() {
    sortingLayer = SortingLayer::Interface;
    sprite = Sprite::Make(SpriteShape::Rect);
}

Image::Image(Color c, SpriteShape shape) : Image() {
    sprite = Sprite::Make(shape);
    color = c;
}

void Image::Awake() { UISystem::Of(scene()); }

void Image::Render(RenderContext& ctx) {
    if (const UIRect* r = GetComponent<UIRect>()) {
        size = r->size;
        pivot = r->pivot;
    }
    Color own = color;
    // The tinted colour is in place only while the base class draws. Without the restore below,
    // the tint would multiply in again on each frame.
    color = {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a};
    SpriteRenderer::Render(ctx);
    color = own;
}

bool Image::ContainsWorld(Vec2 world) const {
    if (const UIRect* r = GetComponent<UIRect>()) return r->ContainsWorld(world);
    Vec3 s = transform()->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    Vec3 p = transform()->InverseTransformPoint({world.x, world.y, 0});
    // Bounds relative to the pivot: size 2 with pivot 0.5 spans -1 to 1.
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    return p.x >= x0 && p.x <= x0 + size.x && p.y >= y0 && p.y <= y0 + size.y;
}

}  // namespace eng
