/*
 * Copies the sprite and the component's settings into a SpriteDraw, multiplying the two colours
 * channel by channel, adds the transform's placement and hands it to the context to draw.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/scene/game_object.h"

namespace eng {

namespace {
Color Mul(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
}  // namespace

void SpriteRenderer::Render(RenderContext& ctx) {
    SpriteDraw d;
    d.shape = sprite.shape;
    d.stroke = sprite.stroke;
    d.color = Mul(sprite.color, color);
    d.size = size;
    d.pivot = pivot;
    d.fillAmount = fillAmount;
    d.fillMethod = fillMethod;
    d.flipX = flipX;
    d.flipY = flipY;
    d.at = PlacementOf(transform());
    ctx.DrawSprite(d);
}

}  // namespace eng
