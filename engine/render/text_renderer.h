// TextRenderer: a line (or lines) of text in the DejaVu font at its object's transform.
#pragma once
#include <string>

#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace eng {

class TextRenderer : public Renderer {
public:
    TextRenderer() = default;
    explicit TextRenderer(std::string t, float size = 0.5f) : text(std::move(t)), fontSize(size) {}

    std::string text;
    float fontSize = 0.5f;  // cap height in world units before the transform's scale
    Color color = Color::White();
    TextAlign align = TextAlign::Center;  // horizontal; vertically the text is centred
    bool bold = false;
    float outlineWidth = 0;  // world units; 0 = no outline
    Color outlineColor = Color(0, 0, 0, 1);
    float maxWidth = 0;  // world units; lines wrap at this width when above 0
    // World units before the transform's scale. A side above 0 makes the text shrink (never
    // grow) until everything drawn, outline included, fits that width or height.
    Vec2 fitBox{};

    void Render(RenderContext& ctx) override;

    // Size of the text block in world units at this font size (scale 1).
    static Vec2 Measure(const std::string& text, float fontSize, bool bold = false);
};

}  // namespace eng
