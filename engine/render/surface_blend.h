// Drawing straight into a 32-bit ARGB8888 surface (the offscreen back end): baked sprites and
// text (coverage masks drawn in a colour) and filled rectangles, blended source-over the way SDL
// blends, but skipping clear pixels and filling solid ones.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// 32-bit ARGB8888 pixels to draw into (an SDL surface's, for one).
struct BlendTarget {
    void* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;  // pitch in bytes
};

// A picture of one colour kept in memory for drawing straight into a surface (a baked sprite,
// rendered text): its coverage per pixel (0 clear .. 255 solid), rows from the top, and per row
// the runs worth drawing, each solid throughout or not. The colour comes with each draw, so one
// mask serves every colour.
struct BlendMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    struct Run {
        std::uint16_t from = 0, to = 0;
        bool solid = false;
    };
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRuns;  // row j's runs are runs[rowRuns[j] .. rowRuns[j + 1])

    void SetCoverage(int w, int h, std::vector<std::uint8_t> cov);
    std::size_t bytes() const {
        return coverage.size() + runs.size() * sizeof(Run) + rowRuns.size() * sizeof(std::uint32_t);
    }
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

// Draws the mask in a straight RGBA colour with its top-left corner at (x, y), within the clip
// (surface pixels): solid runs are filled, the rest blended source-over by coverage.
void Draw(const BlendTarget& dst, const BlendRect& clip, int x, int y, const BlendMask& mask,
          std::uint32_t rgba);
// Fills the rectangle with a straight RGBA colour, blended unless it is opaque.
void Fill(const BlendTarget& dst, const BlendRect& clip, BlendRect rect, std::uint32_t rgba);
// Paints opaque rectangles as if one after the other (each later one on top), within the clip,
// writing every pixel once: a backdrop of several layers costs one pass over the picture.
void FillLayers(const BlendTarget& dst, const BlendRect& clip, const SolidRect* rects, int count);
// Blending eight pixels at a time (AVX2) where the processor has it, else four (SSE2); on by
// default where available. Returns whether the wide path is now in use.
bool SetWideBlending(bool on);
// One opaque pixel with a straight RGBA colour blended over it, exactly as Fill blends it.
std::uint32_t BlendOver(std::uint32_t argb, std::uint32_t rgba);

}  // namespace surface_blend
}  // namespace eng
