#include "engine/render/surface_blend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// x * y / 255, rounded, for x, y in 0..255.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Source-over of a premultiplied pixel: dst * (1 - a) + src, saturated.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t k = 255 - (s >> 24), out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        std::uint32_t c = ((s >> sh) & 255) + Mul255((d >> sh) & 255, k);
        out |= std::min(c, 255u) << sh;
    }
    return out;
}

// Over() along a run of pixels, four at a time where the processor can.
inline void OverRun(const std::uint32_t* src, std::uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    // x * k / 255, rounded, on 16-bit lanes.
    auto div255 = [&](__m128i x, __m128i k) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i klo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff));
        __m128i khi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff));
        __m128i dlo = div255(_mm_unpacklo_epi8(d, zero), klo);
        __m128i dhi = div255(_mm_unpackhi_epi8(d, zero), khi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi)));
    }
#endif
    for (; i < n; ++i) out[i] = Over(src[i], out[i]);
}

// One premultiplied colour over a run of pixels.
inline void OverFill(std::uint32_t s, std::uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i sv = _mm_set1_epi32(int(s));
    const __m128i k = _mm_set1_epi16(short(255 - (s >> 24)));
    auto div255 = [&](__m128i x) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i dlo = div255(_mm_unpacklo_epi8(d, zero));
        __m128i dhi = div255(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_adds_epu8(sv, _mm_packus_epi16(dlo, dhi)));
    }
#endif
    for (; i < n; ++i) out[i] = Over(s, out[i]);
}

inline std::uint32_t Premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    std::uint32_t r = (((argb >> 16) & 255) * a + 127) / 255,
                  g = (((argb >> 8) & 255) * a + 127) / 255, b = ((argb & 255) * a + 127) / 255;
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

bool Intersect(const BlendTarget& dst, const BlendRect& clip, BlendRect& r) {
    int x0 = std::max({r.x, clip.x, 0}), y0 = std::max({r.y, clip.y, 0});
    int x1 = std::min({r.x + r.w, clip.x + clip.w, dst.width});
    int y1 = std::min({r.y + r.h, clip.y + clip.h, dst.height});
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

void Draw(const BlendTarget& dst, const BlendRect& clip, int x, int y, const BlendImage& image,
          std::uint32_t tintRgba) {
    BlendRect r{x, y, image.width, image.height};
    if (!Intersect(dst, clip, r)) return;
    const bool tinted = tintRgba != 0xffffffffu;
    // Straight tint to premultiplied factors of 0..256.
    const std::uint32_t ta = (tintRgba & 255) + ((tintRgba & 255) >> 7);
    const std::uint32_t tr = ((tintRgba >> 24) * ta + 127) / 255, tg = (((tintRgba >> 16) & 255) * ta + 127) / 255,
                        tb = (((tintRgba >> 8) & 255) * ta + 127) / 255;
    auto* base = static_cast<std::uint8_t*>(dst.pixels);
    static thread_local std::vector<std::uint32_t> tintRow;
    for (int py = r.y; py < r.y + r.h; ++py) {
        const int j = py - y;
        const BlendImage::Row& row = image.rows[std::size_t(j)];
        int i0 = std::max<int>(row.from, r.x - x), i1 = std::min<int>(row.to, r.x + r.w - x);
        if (i1 <= i0) continue;
        const std::uint32_t* src = &image.pixels[std::size_t(j) * image.width];
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst.pitch) + x;
        if (tinted) {
            // Tinted into a row of its own, then blended like any other run.
            tintRow.resize(std::size_t(i1 - i0));
            for (int i = i0; i < i1; ++i) tintRow[std::size_t(i - i0)] = Tint(src[i], tr, tg, tb, ta);
            OverRun(tintRow.data(), out + i0, i1 - i0);
            continue;
        }
        int s0 = std::clamp<int>(row.solidFrom, i0, i1), s1 = std::clamp<int>(row.solidTo, i0, i1);
        if (s1 <= s0) s0 = s1 = i1;
        OverRun(src + i0, out + i0, s0 - i0);
        std::copy(src + s0, src + s1, out + s0);
        OverRun(src + s1, out + s1, i1 - s1);
    }
}

void Fill(const BlendTarget& dst, const BlendRect& clip, BlendRect rect, std::uint32_t rgba) {
    if (!Intersect(dst, clip, rect)) return;
    std::uint32_t a = rgba & 255;
    if (a == 0) return;
    std::uint32_t argb = (a << 24) | (rgba >> 8);
    std::uint32_t s = Premultiply(argb);
    auto* base = static_cast<std::uint8_t*>(dst.pixels);
    for (int py = rect.y; py < rect.y + rect.h; ++py) {
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst.pitch) + rect.x;
        if (a == 255) {
            std::fill(out, out + rect.w, s);
        } else {
            OverFill(s, out, rect.w);
        }
    }
}

void FillLayers(const BlendTarget& dst, const SolidRect* rects, int count) {
    const BlendRect all{0, 0, dst.width, dst.height};
    std::vector<SolidRect> layers;
    std::vector<int> edges;
    layers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        BlendRect r = rects[i].rect;
        if (!Intersect(dst, all, r)) continue;
        layers.push_back({r, rects[i].argb});
        edges.push_back(r.y);
        edges.push_back(r.y + r.h);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    struct Piece {
        int x0, x1;
        std::uint32_t argb;
    };
    std::vector<Piece> pieces;
    std::vector<std::pair<int, int>> covered, next;
    auto* base = static_cast<std::uint8_t*>(dst.pixels);
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int y0 = edges[e], y1 = edges[e + 1];
        // The visible pieces of this band of rows, topmost layer first.
        pieces.clear();
        covered.clear();
        for (std::size_t k = layers.size(); k-- > 0;) {
            const BlendRect& r = layers[k].rect;
            if (r.y > y0 || r.y + r.h < y1) continue;
            int x = r.x;
            const int end = r.x + r.w;
            for (auto [c0, c1] : covered) {  // sorted and apart
                if (c1 <= x) continue;
                if (c0 >= end) break;
                if (c0 > x) pieces.push_back({x, c0, layers[k].argb});
                x = std::max(x, c1);
            }
            if (x < end) pieces.push_back({x, end, layers[k].argb});
            // The covered intervals with this layer's added, merged.
            next.clear();
            bool added = false;
            std::pair<int, int> mine{r.x, end};
            for (auto c : covered) {
                if (c.second < mine.first) {
                    next.push_back(c);
                } else if (c.first > mine.second) {
                    if (!added) next.push_back(mine), added = true;
                    next.push_back(c);
                } else {
                    mine.first = std::min(mine.first, c.first);
                    mine.second = std::max(mine.second, c.second);
                }
            }
            if (!added) next.push_back(mine);
            covered.swap(next);
            if (covered.size() == 1 && covered[0].first <= 0 && covered[0].second >= dst.width) break;
        }
        for (int py = y0; py < y1; ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst.pitch);
            for (const Piece& p : pieces) std::fill(row + p.x0, row + p.x1, p.argb);
        }
    }
}

std::uint32_t BlendOver(std::uint32_t argb, std::uint32_t rgba) {
    std::uint32_t a = rgba & 255;
    return Over(Premultiply((a << 24) | (rgba >> 8)), argb);
}

}  // namespace surface_blend
}  // namespace eng
