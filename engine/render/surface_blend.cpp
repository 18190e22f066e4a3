#include "engine/render/surface_blend.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {

// Source-over of a premultiplied pixel: dst * (1 - a) + src, two channels at a time.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t k = 256 - (s >> 24);
    std::uint32_t rb = ((d & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((d >> 8) & 0x00ff00ffu) * k & 0xff00ff00u;
    return s + rb + ag;
}

inline std::uint32_t Premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    std::uint32_t r = ((argb >> 16) & 255) * a / 255, g = ((argb >> 8) & 255) * a / 255,
                  b = (argb & 255) * a / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A premultiplied pixel times a tint (premultiplied colour components and alpha, 0..256).
inline std::uint32_t Tint(std::uint32_t s, std::uint32_t tr, std::uint32_t tg, std::uint32_t tb,
                          std::uint32_t ta) {
    std::uint32_t a = (s >> 24) * ta >> 8;
    std::uint32_t r = ((s >> 16) & 255) * tr >> 8, g = ((s >> 8) & 255) * tg >> 8,
                  b = (s & 255) * tb >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool Intersect(const SDL_Surface* dst, const BlendRect& clip, BlendRect& r) {
    int x0 = std::max({r.x, clip.x, 0}), y0 = std::max({r.y, clip.y, 0});
    int x1 = std::min({r.x + r.w, clip.x + clip.w, dst->w});
    int y1 = std::min({r.y + r.h, clip.y + clip.h, dst->h});
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void BlendImage::SetPixels(int w, int h, const std::vector<std::uint32_t>& argb) {
    width = w;
    height = h;
    pixels.resize(std::size_t(w) * h);
    rows.assign(std::size_t(h), Row{});
    for (int j = 0; j < h; ++j) {
        std::uint32_t* out = &pixels[std::size_t(j) * w];
        const std::uint32_t* in = &argb[std::size_t(j) * w];
        int from = -1, to = 0, solidFrom = -1, solidTo = -1, solidRuns = 0;
        for (int i = 0; i < w; ++i) {
            out[i] = Premultiply(in[i]);
            std::uint32_t a = in[i] >> 24;
            if (a == 0) continue;
            if (from < 0) from = i;
            to = i + 1;
            if (a == 255) {
                if (solidTo != i) {
                    ++solidRuns;
                    solidFrom = i;
                }
                solidTo = i + 1;
            }
        }
        Row& row = rows[std::size_t(j)];
        if (from < 0) continue;
        row.from = std::uint16_t(from);
        row.to = std::uint16_t(to);
        if (solidRuns == 1) {
            row.solidFrom = std::uint16_t(solidFrom);
            row.solidTo = std::uint16_t(solidTo);
        }
    }
}

namespace surface_blend {

void Draw(SDL_Surface* dst, const BlendRect& clip, int x, int y, const BlendImage& image,
          std::uint32_t tintRgba) {
    BlendRect r{x, y, image.width, image.height};
    if (!Intersect(dst, clip, r)) return;
    const bool tinted = tintRgba != 0xffffffffu;
    // Straight tint to premultiplied factors of 0..256.
    const std::uint32_t ta = (tintRgba & 255) + ((tintRgba & 255) >> 7);
    const std::uint32_t tr = ((tintRgba >> 24) * ta + 127) / 255, tg = (((tintRgba >> 16) & 255) * ta + 127) / 255,
                        tb = (((tintRgba >> 8) & 255) * ta + 127) / 255;
    auto* base = static_cast<std::uint8_t*>(dst->pixels);
    for (int py = r.y; py < r.y + r.h; ++py) {
        const int j = py - y;
        const BlendImage::Row& row = image.rows[std::size_t(j)];
        int i0 = std::max<int>(row.from, r.x - x), i1 = std::min<int>(row.to, r.x + r.w - x);
        if (i1 <= i0) continue;
        const std::uint32_t* src = &image.pixels[std::size_t(j) * image.width];
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst->pitch) + x;
        if (tinted) {
            for (int i = i0; i < i1; ++i)
                if (src[i]) out[i] = Over(Tint(src[i], tr, tg, tb, ta), out[i]);
            continue;
        }
        int s0 = std::clamp<int>(row.solidFrom, i0, i1), s1 = std::clamp<int>(row.solidTo, i0, i1);
        if (s1 <= s0) s0 = s1 = i1;
        for (int i = i0; i < s0; ++i) {
            std::uint32_t s = src[i];
            if (s) out[i] = Over(s, out[i]);
        }
        std::copy(src + s0, src + s1, out + s0);
        for (int i = s1; i < i1; ++i) {
            std::uint32_t s = src[i];
            if (s) out[i] = Over(s, out[i]);
        }
    }
}

void Fill(SDL_Surface* dst, const BlendRect& clip, BlendRect rect, std::uint32_t rgba) {
    if (!Intersect(dst, clip, rect)) return;
    std::uint32_t a = rgba & 255;
    if (a == 0) return;
    std::uint32_t argb = (a << 24) | (rgba >> 8);
    std::uint32_t s = Premultiply(argb);
    auto* base = static_cast<std::uint8_t*>(dst->pixels);
    for (int py = rect.y; py < rect.y + rect.h; ++py) {
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst->pitch) + rect.x;
        if (a == 255) {
            std::fill(out, out + rect.w, s);
        } else {
            for (int i = 0; i < rect.w; ++i) out[i] = Over(s, out[i]);
        }
    }
}

}  // namespace surface_blend
}  // namespace eng
