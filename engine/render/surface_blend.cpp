#include "engine/render/surface_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

// A premultiplied colour scaled by coverage (0..255).
inline std::uint32_t Scale(std::uint32_t p, std::uint32_t cov) {
    std::uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) out |= Mul255((p >> sh) & 255, cov) << sh;
    return out;
}

#if defined(__SSE2__)
// x / 255, rounded, on 16-bit lanes holding products of two 0..255 values.
__attribute__((always_inline)) inline __m128i Div255(__m128i x) {
    __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels: the colour (p16: premultiplied, on the 16-bit lanes of two pixels) by the four
// coverages in c4 (one byte each, first pixel lowest), over d.
__attribute__((always_inline)) inline __m128i MaskOver4(__m128i p16, std::uint32_t c4, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    // Each pixel's coverage on its four channels, as 16-bit lanes: pixels 0-1 and 2-3.
    __m128i c = _mm_cvtsi32_si128(int(c4));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);
    __m128i clo = _mm_unpacklo_epi8(c, zero), chi = _mm_unpackhi_epi8(c, zero);
    __m128i slo = Div255(_mm_mullo_epi16(p16, clo)), shi = Div255(_mm_mullo_epi16(p16, chi));
    __m128i klo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff));
    __m128i khi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff));
    __m128i dlo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), klo));
    __m128i dhi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), khi));
    return _mm_adds_epu8(_mm_packus_epi16(slo, shi), _mm_packus_epi16(dlo, dhi));
}

// The last one to three pixels of a run. Where the picture's row has room, as four pixels at
// once, the spare ones at coverage 0 (so they are written back as they were); else one by one.
__attribute__((always_inline)) inline void MaskOverTail(__m128i p16, const std::uint8_t* cov,
                                                        std::uint32_t* out, int n, int room) {
    std::uint32_t c4 = cov[0];
    if (n > 1) c4 |= std::uint32_t(cov[1]) << 8;
    if (n > 2) c4 |= std::uint32_t(cov[2]) << 16;
    if (c4 == 0) return;
    if (room >= 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), MaskOver4(p16, c4, d));
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!cov[i]) continue;
        __m128i d = _mm_cvtsi32_si128(int(out[i]));
        out[i] = std::uint32_t(_mm_cvtsi128_si32(MaskOver4(p16, cov[i], d)));
    }
}
#endif

// A premultiplied colour over a run of pixels, each by its own coverage; four at a time where
// the processor can. Inlined into the wide version too, so that its end runs in the same
// instruction encoding (switching between the two encodings costs dearly on some processors).
// `room` (at least n) is how many pixels from `out` on lie in the picture's row.
__attribute__((always_inline)) inline void MaskOverRun(std::uint32_t p, const std::uint8_t* cov,
                                                       std::uint32_t* out, int n, int room) {
#if defined(__SSE2__)
    const __m128i p16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(p)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t c4;
        std::memcpy(&c4, cov + i, 4);
        if (c4 == 0) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), MaskOver4(p16, c4, d));
    }
    if (i < n) MaskOverTail(p16, cov + i, out + i, n - i, room - i);
#else
    for (int i = 0; i < n; ++i)
        if (cov[i]) out[i] = Over(Scale(p, cov[i]), out[i]);
#endif
}

void MaskOverSse2(std::uint32_t p, const std::uint8_t* cov, std::uint32_t* out, int n, int room) {
    MaskOverRun(p, cov, out, n, room);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ROWBREAKER_AVX2 1
__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
    __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// MaskOverSse2 eight pixels at a time, for processors with AVX2.
__attribute__((target("avx2"))) void MaskOverAvx2(std::uint32_t p, const std::uint8_t* cov,
                                                   std::uint32_t* out, int n, int room) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i p16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(p)), zero);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t c8;
        std::memcpy(&c8, cov + i, 8);
        if (c8 == 0) continue;
        // Each pixel's coverage on its four bytes: pixels 0-3 in the low half, 4-7 in the high.
        __m128i c = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(c8)), _mm_cvtsi64_si128(std::int64_t(c8)));
        __m256i cc = _mm256_set_m128i(_mm_unpackhi_epi16(c, c), _mm_unpacklo_epi16(c, c));
        __m256i clo = _mm256_unpacklo_epi8(cc, zero), chi = _mm256_unpackhi_epi8(cc, zero);
        __m256i slo = Div255x8(_mm256_mullo_epi16(p16, clo));
        __m256i shi = Div255x8(_mm256_mullo_epi16(p16, chi));
        __m256i klo = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xff), 0xff));
        __m256i khi = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xff), 0xff));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256i dlo = Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), klo));
        __m256i dhi = Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), khi));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_adds_epu8(_mm256_packus_epi16(slo, shi), _mm256_packus_epi16(dlo, dhi)));
    }
    if (i < n) MaskOverRun(p, cov + i, out + i, n - i, room - i);
}
#endif

using MaskOverFn = void (*)(std::uint32_t, const std::uint8_t*, std::uint32_t*, int, int);

bool HasAvx2() {
#if defined(ROWBREAKER_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The widest blending this processor runs: AVX2 only where it says it has it.
MaskOverFn maskOver = HasAvx2() ? MaskOverAvx2 : MaskOverSse2;

inline void MaskOver(std::uint32_t p, const std::uint8_t* cov, std::uint32_t* out, int n,
                     int room) {
    maskOver(p, cov, out, n, room);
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

bool Intersect(const BlendTarget& dst, const BlendRect& clip, BlendRect& r) {
    int x0 = std::max({r.x, clip.x, 0}), y0 = std::max({r.y, clip.y, 0});
    int x1 = std::min({r.x + r.w, clip.x + clip.w, dst.width});
    int y1 = std::min({r.y + r.h, clip.y + clip.h, dst.height});
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void BlendMask::SetCoverage(int w, int h, std::vector<std::uint8_t> cov) {
    // Clear gaps shorter than this are blended through (a clear pixel blends to itself), and
    // solid stretches shorter than this are blended too: neither is worth a run of its own.
    constexpr int kGap = 8, kSolid = 8;
    width = w;
    height = h;
    coverage = std::move(cov);
    runs.clear();
    rowRuns.assign(std::size_t(h) + 1, 0);
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* c = &coverage[std::size_t(j) * w];
        int i = 0;
        while (i < w) {
            while (i < w && c[i] == 0) ++i;
            if (i == w) break;
            // A stretch up to the next long clear gap.
            const int start = i;
            int end = i;
            while (i < w) {
                if (c[i]) {
                    end = ++i;
                    continue;
                }
                int k = i;
                while (k < w && c[k] == 0) ++k;
                if (k - i >= kGap || k == w) break;
                i = k;
            }
            i = end;
            // Its long solid runs, and blended runs between them.
            int from = start;
            for (int q = start; q < end;) {
                if (c[q] != 255) {
                    ++q;
                    continue;
                }
                int r = q;
                while (r < end && c[r] == 255) ++r;
                if (r - q >= kSolid) {
                    if (q > from) runs.push_back({std::uint16_t(from), std::uint16_t(q), false});
                    runs.push_back({std::uint16_t(q), std::uint16_t(r), true});
                    from = r;
                }
                q = r;
            }
            if (end > from) runs.push_back({std::uint16_t(from), std::uint16_t(end), false});
        }
        rowRuns[std::size_t(j) + 1] = std::uint32_t(runs.size());
    }
}

namespace surface_blend {

void Draw(const BlendTarget& dst, const BlendRect& clip, int x, int y, const BlendMask& mask,
          std::uint32_t rgba) {
    const std::uint32_t a = rgba & 255;
    if (a == 0) return;
    BlendRect r{x, y, mask.width, mask.height};
    if (!Intersect(dst, clip, r)) return;
    const std::uint32_t p = Premultiply((a << 24) | (rgba >> 8));
    const int lo = r.x - x, hi = r.x + r.w - x;  // the columns of the mask within the clip
    auto* base = static_cast<std::uint8_t*>(dst.pixels);
    for (int py = r.y; py < r.y + r.h; ++py) {
        const std::size_t j = std::size_t(py - y);
        const std::uint8_t* cov = &mask.coverage[j * std::size_t(mask.width)];
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(py) * dst.pitch) + x;
        for (std::uint32_t k = mask.rowRuns[j], e = mask.rowRuns[j + 1]; k < e; ++k) {
            const BlendMask::Run& run = mask.runs[k];
            const int i0 = std::max<int>(run.from, lo), i1 = std::min<int>(run.to, hi);
            if (i1 <= i0) continue;
            if (!run.solid) MaskOver(p, cov + i0, out + i0, i1 - i0, dst.width - (x + i0));
            else if (a == 255) std::fill(out + i0, out + i1, p);
            else OverFill(p, out + i0, i1 - i0);
        }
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

void FillLayers(const BlendTarget& dst, const BlendRect& clip, const SolidRect* rects, int count) {
    std::vector<SolidRect> layers;
    std::vector<int> edges;
    layers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        BlendRect r = rects[i].rect;
        if (!Intersect(dst, clip, r)) continue;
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

bool SetWideBlending(bool on) {
    on = on && HasAvx2();
#if defined(ROWBREAKER_AVX2)
    maskOver = on ? MaskOverAvx2 : MaskOverSse2;
#endif
    return on;
}

std::uint32_t BlendOver(std::uint32_t argb, std::uint32_t rgba) {
    std::uint32_t a = rgba & 255;
    return Over(Premultiply((a << 24) | (rgba >> 8)), argb);
}

}  // namespace surface_blend
}  // namespace eng
