/*
 * Bakes shapes into pixels by measuring each pixel centre's signed distance to the outline and
 * turning it into coverage. Get rounds a request to a key and returns the stored entry or bakes
 * one: a texture when there is a renderer, a coverage mask otherwise. EndFrame advances the frame
 * counter that stamps entries and evicts the oldest when over budget, so a pointer from Get must
 * not be kept across it.
 */
#include "engine/render/sprite_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct P {
    float x, y;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance to a closed polygon (negative inside), exact for any simple polygon.
float PolygonDistance(const P* v, int n, float px, float py) {
    // Squared distances are compared throughout, so one square root at the end is enough.
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        // The clamp keeps the nearest point between the edge's ends; two equal neighbouring
        // vertices would divide zero by zero here.
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // The sign flips at each edge crossed by a horizontal ray from the point. Pairing >= with
        // < counts a vertex shared by two edges once.
        bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Signed distance to the shape's outline in pixels (negative inside).
float Distance(SpriteShape shape, float hw, float hh, float x, float y) {
    switch (shape) {
        case SpriteShape::Circle: {
            if (std::fabs(hw - hh) < 1e-3f) return Length(x, y) - hw;
            // An ellipse: near enough within the pixel of the rim that matters.
            float k0 = Length(x / hw, y / hh), k1 = Length(x / (hw * hw), y / (hh * hh));
            // At the exact centre k1 is 0, so the depth is given directly instead of dividing.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(hw, hh);
        }
        case SpriteShape::RoundedSquare: {
            // The corner radius is a fifth of the shorter side: a 100 by 60 shape has hh = 30 and
            // gets 12.
            float rr = 0.2f * std::min(hw, hh) * 2;
            float qx = std::fabs(x) - (hw - rr), qy = std::fabs(y) - (hh - rr);
            return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
                   rr;
        }
        case SpriteShape::TriangleBL: {
            P v[3] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}};
            return PolygonDistance(v, 3, x, y);
        }
        case SpriteShape::TriangleBR: {
            P v[3] = {{-hw, -hh}, {hw, -hh}, {hw, hh}};
            return PolygonDistance(v, 3, x, y);
        }
        case SpriteShape::TriangleTL: {
            P v[3] = {{-hw, -hh}, {hw, hh}, {-hw, hh}};
            return PolygonDistance(v, 3, x, y);
        }
        case SpriteShape::TriangleTR: {
            P v[3] = {{hw, -hh}, {hw, hh}, {-hw, hh}};
            return PolygonDistance(v, 3, x, y);
        }
        case SpriteShape::Star: {
            P v[10];
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting straight up; the odd ones are pulled in to
                // 0.4 of the radius.
                float t = 0.5f * kPi + i * kPi / 5;
                float k = (i % 2) ? 0.4f : 1.f;
                v[i] = {std::cos(t) * hw * k, std::sin(t) * hh * k};
            }
            return PolygonDistance(v, 10, x, y);
        }
        default: {
            float qx = std::fabs(x) - hw, qy = std::fabs(y) - hh;
            return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f);
        }
    }
}

}  // namespace

float SpriteCache::Coverage(SpriteShape shape, float stroke, float w, float h, float x, float y) {
    float hw = w * 0.5f, hh = h * 0.5f;
    if (shape == SpriteShape::Glow) {
        float r = Length(x / hw, y / hh);
        return r < 1 ? (1 - r) * (1 - r) : 0.f;
    }
    float d = Distance(shape, hw, hh, x, y);
    if (stroke > 0 && shape != SpriteShape::Star) {
        // A band of the stroke's width inside the outline.
        float band = std::max(stroke * std::min(w, h), 1.f);
        // Points deeper than the band become outside: with band 4, d = -10 gives 6, while d = -1
        // stays -1.
        d = std::max(d, -(d + band));
    }
    // Coverage is 1 at half a pixel inside the outline, 0.5 on it and 0 at half a pixel outside.
    return std::clamp(0.5f - d, 0.f, 1.f);
}

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = k.shape | (std::size_t(k.flips) << 8) | (std::size_t(k.stroke) << 16);
    h = h * 0x9E3779B97F4A7C15ull ^ (std::size_t(k.w4) << 20 | k.h4);
    h = h * 0x9E3779B97F4A7C15ull ^ k.rgba;
    return h ^ (h >> 29);
}

// A failed texture keeps its entry, so later requests get null without baking again until it is
// evicted.
bool SpriteCache::Usable(const BakedSprite& s) const { return !renderer_ || s.texture; }

// SDL_DestroyRenderer frees its textures too, so the cache has to be destroyed before its
// renderer.
SpriteCache::~SpriteCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

const BakedSprite* SpriteCache::Get(const SpriteBake& bake) {
    // Stroke is kept in thousandths and sizes in quarter pixels, at least one: a width of 10.3
    // becomes 41, that is 10.25.
    Key key{std::uint8_t(bake.shape), std::uint8_t((bake.flipX ? 1 : 0) | (bake.flipY ? 2 : 0)),
            std::uint16_t(std::clamp(std::lround(bake.stroke * 1000), 0l, 65535l)),
            std::uint32_t(std::max(1l, std::lround(bake.width * 4))),
            std::uint32_t(std::max(1l, std::lround(bake.height * 4))),
            renderer_ ? bake.rgba : 0xffffffffu};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return Usable(it->second) ? &it->second : nullptr;
    }
    // The size comes from the key, not the request, so every request sharing an entry would bake
    // the same picture. A width of 10.25 takes 13 columns.
    const float w = key.w4 / 4.f, h = key.h4 / 4.f;
    // One pixel of room on each side for the fading edge.
    const int tw = int(std::ceil(w)) + 2, th = int(std::ceil(h)) + 2;
    BakedSprite baked;
    baked.width = tw;
    baked.height = th;
    baked.lastUsed = frame_;
    const float stroke = key.stroke / 1000.f;
    // Stroked bands and triangles depend on the side; a flip mirrors the sample point.
    const float fx = bake.flipX ? -1.f : 1.f, fy = bake.flipY ? -1.f : 1.f;
    // Samples at pixel centres; row 0 is the top, so y is turned round to point up.
    auto coverage = [&](int i, int j) {
        float y = fy * (th * 0.5f - (j + 0.5f)), x = fx * ((i + 0.5f) - tw * 0.5f);
        return Coverage(bake.shape, stroke, w, h, x, y);
    };
    if (!renderer_) {
        std::vector<std::uint8_t> cov(std::size_t(tw) * th);
        for (int j = 0; j < th; ++j)
            for (int i = 0; i < tw; ++i)
                cov[std::size_t(j) * tw + i] = std::uint8_t(std::lround(coverage(i, j) * 255));
        baked.mask.SetCoverage(tw, th, std::move(cov));
        baked.bytes = baked.mask.bytes();
        bytes_ += baked.bytes;
        // References into an unordered_map survive later insertions, so the pointer holds until
        // the entry is erased.
        auto [pos, ok] = entries_.emplace(key, std::move(baked));
        return &pos->second;
    }
    std::vector<std::uint32_t> px(std::size_t(tw) * th);
    const std::uint32_t r = bake.rgba >> 24, g = (bake.rgba >> 16) & 255, b = (bake.rgba >> 8) & 255,
                        a = bake.rgba & 255;
    for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i) {
            // Coverage scales alpha alone and the colour stays unmultiplied, because
            // SDL_BLENDMODE_BLEND multiplies by alpha itself.
            std::uint32_t alpha = std::uint32_t(std::lround(coverage(i, j) * a));
            px[std::size_t(j) * tw + i] = alpha ? (alpha << 24) | (r << 16) | (g << 8) | b : 0;
        }
    baked.bytes = std::size_t(tw) * th * 4;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (tex) {
        SDL_UpdateTexture(tex, nullptr, px.data(), tw * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        bytes_ += baked.bytes;
    } else {
        // Nothing was added to bytes_, so eviction must subtract nothing for this entry.
        baked.bytes = 0;
        Log::Warn(std::string("Sprite texture unavailable: ") + SDL_GetError());
    }
    baked.texture = tex;
    auto [pos, ok] = entries_.emplace(key, std::move(baked));
    return Usable(pos->second) ? &pos->second : nullptr;
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (bytes_ <= budget_) return;
    // Keys are copied, so erasing entries below leaves this list intact.
    std::vector<std::pair<std::uint64_t, Key>> byAge;
    byAge.reserve(entries_.size());
    for (auto& [k, e] : entries_) byAge.emplace_back(e.lastUsed, k);
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [used, k] : byAge) {
        // Eviction goes down to three quarters of the budget (48 MiB to 36), leaving room before
        // the next pass. frame_ has already advanced, so an entry used in the frame just ended has
        // used + 1 == frame_; the list is sorted by age, so the loop can stop there.
        if (bytes_ <= budget_ * 3 / 4 || used + 1 >= frame_) break;  // never what the last frame drew
        auto it = entries_.find(k);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

}  // namespace eng
