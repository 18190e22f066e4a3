/*
 * Passes a text component's settings to the render context as one draw request, and separately
 * works out the size of a text block from font metrics without drawing it.
 */
#include "engine/render/text_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/text_cache.h"
#include "engine/scene/game_object.h"

namespace eng {

void TextRenderer::Render(RenderContext& ctx) {
    TextDraw d;
    d.text = text;
    d.fontSize = fontSize;
    d.color = color;
    d.align = align;
    d.bold = bold;
    d.outlineWidth = outlineWidth;
    d.outlineColor = outlineColor;
    d.maxWidth = maxWidth;
    d.fitBox = fitBox;
    d.at = PlacementOf(transform());
    ctx.DrawText(d);
}

Vec2 TextRenderer::Measure(const std::string& text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return {};
    constexpr int kPx = 100;
    TTF_Font* font = Fonts::Get(kPx, bold);
    if (!font) return {};
    // Measures at a fixed 100 pixels and scales so that the cap height equals fontSize: with a
    // ratio of 0.73, size 0.5 gives 0.5 / 73 world units per pixel.
    float toWorld = fontSize / (Fonts::CapRatio(bold) * kPx);
    int widest = 0, lines = 0;
    std::size_t start = 0;
    // The test includes the end position, so a trailing newline counts as one more, empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    float height = fontSize + (lines - 1) * TTF_FontLineSkip(font) * toWorld;
    return {widest * toWorld, height};
}

}  // namespace eng
