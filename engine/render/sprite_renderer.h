// SpriteRenderer: draws a Sprite at its object's transform.
#pragma once
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, Vec2 sz = {1, 1}) : sprite(std::move(s)), size(sz) {}

    Sprite sprite;
    Color color = Color::White();  // multiplies the sprite's colour (alpha too)
    Vec2 size{1, 1};               // world units before the transform's scale
    Vec2 pivot{0.5f, 0.5f};        // the point of the sprite at the transform: (0,0) bottom-left
    float fillAmount = 1;          // 0..1, part of the sprite shown
    FillMethod fillMethod = FillMethod::Horizontal;
    bool flipX = false;
    bool flipY = false;

    void Render(RenderContext& ctx) override;
};

}  // namespace eng
