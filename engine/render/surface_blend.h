// Drawing straight into a 32-bit ARGB8888 surface (the offscreen back end): baked sprites
// (premultiplied pixels with the span of each row that is not clear) and filled rectangles,
// blended source-over the way SDL blends, but skipping clear pixels and copying solid ones.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// 32-bit ARGB8888 pixels to draw into (an SDL surface's, for one).
struct BlendTarget {
    void* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;  // pitch in bytes
};

// A picture kept in memory for SurfaceBlend: premultiplied ARGB, rows from the top.
struct BlendImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // Per row: the first and one past the last pixel that is not clear, and within them the
    // solid run [solidFrom, solidTo) (empty when the row has none or more than one).
    struct Row {
        std::uint16_t from = 0, to = 0, solidFrom = 0, solidTo = 0;
    };
    std::vector<Row> rows;

    // From straight (not premultiplied) ARGB pixels.
    void SetPixels(int w, int h, const std::vector<std::uint32_t>& argb);
};

struct BlendRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// An opaque rectangle of one colour (ARGB8888, alpha 255), in surface pixels.
struct SolidRect {
    BlendRect rect;
    std::uint32_t argb = 0xff000000u;
};

namespace surface_blend {

// Draws the image with its top-left corner at (x, y), within the clip (surface pixels). A tint
// other than opaque white multiplies every pixel (colour and alpha).
void Draw(const BlendTarget& dst, const BlendRect& clip, int x, int y, const BlendImage& image,
          std::uint32_t tintRgba = 0xffffffffu);
// Fills the rectangle with a straight RGBA colour, blended unless it is opaque.
void Fill(const BlendTarget& dst, const BlendRect& clip, BlendRect rect, std::uint32_t rgba);
// Paints opaque rectangles as if one after the other (each later one on top), writing every
// pixel once: a backdrop of several layers costs one pass over the picture.
void FillLayers(const BlendTarget& dst, const SolidRect* rects, int count);
// One opaque pixel with a straight RGBA colour blended over it, exactly as Fill blends it.
std::uint32_t BlendOver(std::uint32_t argb, std::uint32_t rgba);

}  // namespace surface_blend
}  // namespace eng
