/*
 * Draws text placed by its UIRect when there is one, or at the object's position when there is
 * none. Render fills a TextDraw from the label's fields on each call, so changes to text, tint or
 * rect show at the next draw.
 */
#include "engine/ui/label.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace eng {

Label::Label() {
    sortingLayer = SortingLayer::Interface;
    fontSize = 0.35f;
}

Label::Label(std::string t, float size) : Label() {
    text = std::move(t);
    fontSize = size;
}

void Label::Awake() { UISystem::Of(scene()); }

Vec3 Label::AnchorPoint() const {
    const UIRect* r = GetComponent<UIRect>();
    if (!r) return transform()->position();
    WorldRect l = r->localRect();
    // Only x depends on the alignment; TransformPoint then applies the object's position, rotation
    // and scale.
    float x = align == TextAlign::Left ? l.xMin : align == TextAlign::Right ? l.xMax
                                                                             : (l.xMin + l.xMax) * 0.5f;
    return transform()->TransformPoint({x, (l.yMin + l.yMax) * 0.5f, 0});
}

void Label::Render(RenderContext& ctx) {
    TextDraw d;
    d.text = text;
    d.fontSize = fontSize;
    // The tint goes into the draw only, so the label's own color stays as it was set.
    d.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    d.align = align;
    d.bold = bold;
    d.outlineWidth = outlineWidth;
    d.outlineColor = outlineColor;
    d.maxWidth = maxWidth;
    d.fitBox = fitBox;
    d.at = PlacementOf(transform());
    if (const UIRect* r = GetComponent<UIRect>()) {
        d.at.position = AnchorPoint();
        // Replaces any maxWidth set by hand; without a rect, wrap has no effect.
        if (wrap) d.maxWidth = r->size.x;
        if (shrinkToFit && fitBox.x <= 0 && fitBox.y <= 0) d.fitBox = r->size;
    }
    ctx.DrawText(d);
}

bool Label::ContainsWorld(Vec2 world) const {
    if (const UIRect* r = GetComponent<UIRect>()) return r->ContainsWorld(world);
    Vec3 s = transform()->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    Vec2 box = Measure(text, fontSize, bold);
    Vec3 p = transform()->InverseTransformPoint({world.x, world.y, 0});
    // Without a rect the measured text is the hit area: right-aligned text 2 wide covers x from -2
    // to 0.
    float x0 = align == TextAlign::Left ? 0.f : align == TextAlign::Right ? -box.x : -box.x * 0.5f;
    return p.x >= x0 && p.x <= x0 + box.x && p.y >= -box.y * 0.5f && p.y <= box.y * 0.5f;
}

}  // namespace eng
