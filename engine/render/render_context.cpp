#include "engine/render/render_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"
#include "engine/scene/transform.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFeather = 0.5f;  // half the width of the anti-aliasing ring, pixels

// Maps a point of a picture's own space to output pixels.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // How many pixels one unit of the picture's space spans (the larger axis).
    float Stretch() const {
        return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
    }
};

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) s += Cross(p[i], p[(i + 1) % n]);
    return s * 0.5f;
}

// Outward miter directions of a closed polygon (length 1 / cos of half the turn, capped).
std::vector<Vec2> Miters(const std::vector<Vec2>& p) {
    std::size_t n = p.size();
    std::vector<Vec2> out(n);
    float orient = SignedArea(p) >= 0 ? 1.f : -1.f;
    auto edgeNormal = [&](std::size_t i) {
        Vec2 d = (p[(i + 1) % n] - p[i]).Normalized();
        return Vec2{d.y, -d.x} * orient;  // outward for counter-clockwise (y up) order
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 n0 = edgeNormal((i + n - 1) % n), n1 = edgeNormal(i);
        Vec2 m = n0 + n1;
        float len = m.Length();
        if (len < 1e-4f) {
            out[i] = n1;
            continue;
        }
        m = m / len;
        float cosHalf = Vec2::Dot(m, n1);
        float scale = cosHalf > 0.5f ? 1.f / cosHalf : 2.f;
        out[i] = m * scale;
    }
    return out;
}

// Points of an ellipse of radii rx, ry, counter-clockwise from the right.
void Ellipse(std::vector<Vec2>& out, Vec2 c, float rx, float ry, int segments) {
    for (int i = 0; i < segments; ++i) {
        float t = 2 * kPi * i / segments;
        out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
}

int SegmentsFor(float radiusPx) {
    // Keeps the chord within about a fifth of a pixel of the true rim.
    return std::clamp(int(radiusPx * 0.8f) + 8, 12, 128);
}

// Keeps the part of a polygon with x <= limit.
std::vector<Vec2> ClipRight(const std::vector<Vec2>& p, float limit) {
    std::vector<Vec2> out;
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        bool ina = a.x <= limit, inb = b.x <= limit;
        if (ina) out.push_back(a);
        if (ina != inb) {
            float t = (limit - a.x) / (b.x - a.x);
            out.push_back({limit, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Angle clockwise from straight up, 0..2pi.
float ClockAngle(Vec2 v) {
    float a = std::atan2(v.x, v.y);
    return a < 0 ? a + 2 * kPi : a;
}

// Where the ray from the origin at clock angle t leaves a polygon around the origin.
Vec2 RayExit(const std::vector<Vec2>& p, float t) {
    Vec2 dir{std::sin(t), std::cos(t)};
    float best = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], e = b - a;
        float den = Cross(dir, e);
        if (std::fabs(den) < 1e-9f) continue;
        float s = Cross(a, e) / den;        // along the ray
        float u = Cross(a, dir) / den;      // along the edge
        if (s >= 0 && u >= -1e-5f && u <= 1 + 1e-5f) best = std::max(best, s);
    }
    return dir * best;
}

// The sector of a polygon (around the origin) from the top clockwise through `fill` of a turn.
std::vector<Vec2> RadialSector(const std::vector<Vec2>& p, float fill) {
    float end = fill * 2 * kPi;
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 v : p) {
        float a = ClockAngle(v);
        if (a > 1e-5f && a < end - 1e-5f) inside.emplace_back(a, v);
    }
    std::sort(inside.begin(), inside.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<Vec2> out;
    if (fill < 1) out.push_back({0, 0});
    out.push_back(RayExit(p, 0));
    for (auto& [a, v] : inside) out.push_back(v);
    if (fill < 1) out.push_back(RayExit(p, end));
    return out;
}

}  // namespace

struct RenderContext::Impl {
    RenderBackend& backend;
    SDL_Renderer* r;
    float ppu = 96;
    Vec2 cam;
    float halfW = 270, halfH = 480;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    bool clipped = false;
    SDL_Rect clip{};
    // The offscreen surface that sprites are blended into straight (null: through SDL), the
    // play area's viewport on it and the clip in its pixels.
    bool surface = false;
    BlendTarget target;
    SDL_Rect view{};
    BlendRect surfaceClip;

    Impl(RenderBackend& b) : backend(b), r(b.sdl()) {
        if (SDL_Surface* s = b.surface()) {
            surface = true;
            target = {s->pixels, s->w, s->h, s->pitch};
            SDL_RenderGetViewport(r, &view);
            if (view.w <= 0 || view.h <= 0) view = {0, 0, s->w, s->h};
            surfaceClip = {view.x, view.y, view.w, view.h};
        }
    }

    // Opaque fills not yet painted (offscreen only), bottom first. A run of backdrop layers,
    // translucent ones over opaque ones included, is folded into these and painted in one pass.
    std::vector<SolidRect> pending;
    static constexpr std::size_t kMaxPending = 64;

    // What is drawn into the surface is recorded, then done band by band of rows, each band
    // small enough to stay in the processor's cache while every drawing over it is done (the
    // picture itself is several times larger): each pixel goes to memory and back once.
    struct SurfaceOp {
        enum Kind : std::uint8_t { Mask, Fill, Layers } kind = Mask;
        int y0 = 0, y1 = 0;  // the rows it touches
        BlendRect clip;
        int x = 0, y = 0;
        const BlendMask* mask = nullptr;  // kept by the caches until the frame has ended
        Uint32 rgba = 0;
        BlendRect rect;
        std::uint32_t first = 0, count = 0;  // layers, in `layers`
    };
    std::vector<SurfaceOp> ops;
    std::vector<SolidRect> layers;

    // Before writing into the surface: the triangles queued so far must come first.
    void Settle() { FlushGeometry(); }

    void KeepPending() {
        if (pending.empty()) return;
        SurfaceOp op;
        op.kind = SurfaceOp::Layers;
        op.y0 = 0;
        op.y1 = target.height;
        op.first = std::uint32_t(layers.size());
        op.count = std::uint32_t(pending.size());
        layers.insert(layers.end(), pending.begin(), pending.end());
        pending.clear();
        ops.push_back(op);
    }

    void RecordMask(int x, int y, const BlendMask& mask, Uint32 rgba) {
        Settle();
        KeepPending();
        SurfaceOp op;
        op.kind = SurfaceOp::Mask;
        op.clip = surfaceClip;
        op.x = x;
        op.y = y;
        op.mask = &mask;
        op.rgba = rgba;
        op.y0 = std::max(y, surfaceClip.y);
        op.y1 = std::min(y + mask.height, surfaceClip.y + surfaceClip.h);
        if (op.y1 > op.y0) ops.push_back(op);
    }

    // Does everything recorded, band by band.
    void Execute() {
        KeepPending();
        if (ops.empty()) return;
        SDL_RenderFlush(r);  // what the renderer drew before lies under it
        const int rows = std::clamp(int((256u << 10) / unsigned(std::max(target.pitch, 1))), 16,
                                    std::max(16, target.height));
        for (int y0 = 0; y0 < target.height; y0 += rows) {
            const int y1 = std::min(target.height, y0 + rows);
            const BlendRect band{0, y0, target.width, y1 - y0};
            for (const SurfaceOp& op : ops) {
                if (op.y1 <= y0 || op.y0 >= y1) continue;
                switch (op.kind) {
                    case SurfaceOp::Mask:
                        surface_blend::Draw(target, Overlap(op.clip, band), op.x, op.y, *op.mask,
                                            op.rgba);
                        break;
                    case SurfaceOp::Fill:
                        surface_blend::Fill(target, Overlap(op.clip, band), op.rect, op.rgba);
                        break;
                    case SurfaceOp::Layers:
                        surface_blend::FillLayers(target, band, layers.data() + op.first,
                                                  int(op.count));
                        break;
                }
            }
        }
        ops.clear();
        layers.clear();
    }

    // A filled rectangle in surface pixels (straight RGBA), within the clip.
    void SurfaceFill(BlendRect rect, Uint32 rgba) {
        const Uint32 a = rgba & 255;
        if (a == 0) return;
        BlendRect clipped = Clipped(rect);
        if (clipped.w <= 0 || clipped.h <= 0) return;
        FlushGeometry();  // what the renderer still holds lies under this fill
        if (a == 255) {
            if (pending.size() >= kMaxPending) KeepPending();
            pending.push_back({clipped, 0xff000000u | (rgba >> 8)});
            return;
        }
        // Translucent over the pending layers alone: each piece over a layer is a solid colour.
        if (!pending.empty() && Contains(pending[0].rect, clipped)) {
            std::size_t n = pending.size(), pieces = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (Overlap(pending[i].rect, clipped).w > 0) ++pieces;
            if (n + pieces <= kMaxPending) {
                for (std::size_t i = 0; i < n; ++i) {
                    BlendRect o = Overlap(pending[i].rect, clipped);
                    if (o.w > 0) pending.push_back({o, surface_blend::BlendOver(pending[i].argb, rgba)});
                }
                return;
            }
        }
        KeepPending();
        SurfaceOp op;
        op.kind = SurfaceOp::Fill;
        op.clip = surfaceClip;
        op.rect = rect;
        op.rgba = rgba;
        op.y0 = clipped.y;
        op.y1 = clipped.y + clipped.h;
        ops.push_back(op);
    }

    BlendRect Clipped(BlendRect r) const {
        BlendRect out = Overlap(r, surfaceClip);
        return Overlap(out, {0, 0, target.width, target.height});
    }
    static BlendRect Overlap(BlendRect a, BlendRect b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static bool Contains(BlendRect outer, BlendRect in) {
        return in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w &&
               in.y + in.h <= outer.y + outer.h;
    }

    Vec2 ToPixels(Vec2 w) const {
        return {(w.x - cam.x) * ppu + halfW, halfH - (w.y - cam.y) * ppu};
    }

    // Picture space (centred, world units before the transform's scale) to pixels.
    Affine Map(const Placement& at, Vec2 offset, bool flipX, bool flipY) const {
        float rad = at.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        float sx = at.scale.x * (flipX ? -1.f : 1.f), sy = at.scale.y * (flipY ? -1.f : 1.f);
        // world = R * S * (p + offset) + position; pixels flip y.
        Affine m;
        m.a = cs * sx * ppu;
        m.b = -sn * sx * ppu;
        m.c = -sn * sy * ppu;
        m.d = -cs * sy * ppu;
        Vec2 o{offset.x * sx, offset.y * sy};
        Vec2 wo{cs * o.x - sn * o.y + at.position.x, sn * o.x + cs * o.y + at.position.y};
        Vec2 po = ToPixels(wo);
        m.e = po.x;
        m.f = po.y;
        return m;
    }

    void Use(SDL_Texture* t) {
        if (t != texture) {
            FlushGeometry();
            texture = t;
        }
    }

    int Vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
        verts.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv.x, uv.y}});
        return int(verts.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    void Quad(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // Switches between drawing without blending (solid colours) and with it.
    void Opaque(bool on) {
        if (on == opaque) return;
        FlushGeometry();
        opaque = on;
        SDL_SetRenderDrawBlendMode(r, on ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    // Hands the queued triangles to the renderer.
    void FlushGeometry() {
        if (!idx.empty()) {
            Execute();  // they go over what was drawn into the surface so far
            SDL_RenderGeometry(r, texture, verts.data(), int(verts.size()), idx.data(),
                               int(idx.size()));
        }
        verts.clear();
        idx.clear();
    }

    void Flush() {
        FlushGeometry();
        Execute();
    }

    // A strip between two rings of equal length (closed or open).
    void Band(const std::vector<Vec2>& a, SDL_Color ca, const std::vector<Vec2>& b, SDL_Color cb,
              bool closed) {
        std::size_t n = a.size();
        if (n < 2) return;
        int base = int(verts.size());
        for (std::size_t i = 0; i < n; ++i) {
            Vertex(a[i], ca);
            Vertex(b[i], cb);
        }
        std::size_t segs = closed ? n : n - 1;
        for (std::size_t i = 0; i < segs; ++i) {
            int j = int((i + 1) % n);
            Quad(base + 2 * int(i), base + 2 * int(i) + 1, base + 2 * j + 1, base + 2 * j);
        }
    }

    static std::vector<Vec2> Offset(const std::vector<Vec2>& p, const std::vector<Vec2>& m,
                                    float by) {
        std::vector<Vec2> out(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) out[i] = p[i] + m[i] * by;
        return out;
    }

    // A filled polygon in pixels with a feathered edge; fanned from `fanFrom` or vertex 0.
    void FillPixels(const std::vector<Vec2>& p, Color color, const Vec2* fanFrom = nullptr) {
        if (p.size() < 3 || color.a <= 0) return;
        Use(nullptr);
        SDL_Color c = ToSdl(color), clear = c;
        clear.a = 0;
        auto m = Miters(p);
        auto inner = Offset(p, m, -kFeather), outer = Offset(p, m, kFeather);
        if (c.a == 255) Opaque(true);  // a solid inside needs no blending: much cheaper
        int base = int(verts.size());
        for (Vec2 v : inner) Vertex(v, c);
        int n = int(inner.size());
        if (fanFrom) {
            int centre = Vertex(*fanFrom, c);
            for (int i = 0; i < n; ++i) Tri(centre, base + i, base + (i + 1) % n);
        } else {
            for (int i = 1; i + 1 < n; ++i) Tri(base, base + i, base + i + 1);
        }
        Opaque(false);
        Band(inner, c, outer, clear, true);
    }

    // A border band of `width` pixels inside a polygon.
    void StrokePixels(const std::vector<Vec2>& p, float width, Color color) {
        if (p.size() < 3 || color.a <= 0) return;
        Use(nullptr);
        SDL_Color c = ToSdl(color), clear = c;
        clear.a = 0;
        auto m = Miters(p);
        width = std::max(width, 2 * kFeather);
        auto r0 = Offset(p, m, kFeather), r1 = Offset(p, m, -kFeather);
        auto r2 = Offset(p, m, -(width - kFeather)), r3 = Offset(p, m, -(width + kFeather));
        Band(r0, clear, r1, c, true);
        Band(r1, c, r2, c, true);
        Band(r2, c, r3, clear, true);
    }

    static std::vector<Vec2> Apply(const Affine& m, const std::vector<Vec2>& p) {
        std::vector<Vec2> out(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) out[i] = m(p[i]);
        return out;
    }

    // The outline of a shape in its own centred space.
    static std::vector<Vec2> Outline(SpriteShape shape, Vec2 size, float stretch) {
        float hw = size.x * 0.5f, hh = size.y * 0.5f;
        std::vector<Vec2> p;
        switch (shape) {
            case SpriteShape::Circle:
                Ellipse(p, {}, hw, hh, SegmentsFor(std::max(hw, hh) * stretch));
                break;
            case SpriteShape::RoundedSquare: {
                float rr = 0.2f * std::min(size.x, size.y);
                int k = std::clamp(int(rr * stretch / 3) + 2, 3, 16);
                Vec2 corners[4] = {{hw - rr, hh - rr}, {-hw + rr, hh - rr}, {-hw + rr, -hh + rr},
                                   {hw - rr, -hh + rr}};
                for (int q = 0; q < 4; ++q)
                    for (int i = 0; i <= k; ++i) {
                        float t = (q + float(i) / k) * 0.5f * kPi;
                        p.push_back(corners[q] + Vec2{std::cos(t), std::sin(t)} * rr);
                    }
                break;
            }
            case SpriteShape::TriangleBL: p = {{-hw, -hh}, {hw, -hh}, {-hw, hh}}; break;
            case SpriteShape::TriangleBR: p = {{-hw, -hh}, {hw, -hh}, {hw, hh}}; break;
            case SpriteShape::TriangleTL: p = {{-hw, -hh}, {hw, hh}, {-hw, hh}}; break;
            case SpriteShape::TriangleTR: p = {{hw, -hh}, {hw, hh}, {-hw, hh}}; break;
            case SpriteShape::Star:
                for (int i = 0; i < 10; ++i) {
                    float t = 0.5f * kPi + i * kPi / 5;
                    float k = (i % 2) ? 0.4f : 1.f;
                    p.push_back({std::cos(t) * hw * k, std::sin(t) * hh * k});
                }
                break;
            default: p = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}; break;
        }
        return p;
    }

    // Upright plain rectangles are filled rectangles; every other upright whole shape (and a
    // circle or glow at any angle) is one copy of its texture baked at this pixel size. False
    // when the sprite needs the triangles instead.
    bool DrawBaked(SpriteShape shape, float stroke, Vec2 size, const Affine& m, Color color,
                   bool tinted) {
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        float w = size.x * sx, h = size.y * sy;
        bool upright = std::fabs(m.b) <= 1e-4f * sx && std::fabs(m.c) <= 1e-4f * sy;
        bool round = (shape == SpriteShape::Circle || shape == SpriteShape::Glow) && stroke <= 0 &&
                     std::fabs(w - h) <= 0.01f * std::max(w, h);
        if (!upright && !round) return false;
        if (!(w >= 0.25f && h >= 0.25f) || w > 4096 || h > 4096) return false;
        Vec2 c = m({0, 0});
        SDL_Color col = ToSdl(color);
        const Uint32 rgba =
            (Uint32(col.r) << 24) | (Uint32(col.g) << 16) | (Uint32(col.b) << 8) | col.a;
        if (shape == SpriteShape::Rect && stroke <= 0) {
            int x0 = int(std::lround(c.x - w * 0.5f)), x1 = int(std::lround(c.x + w * 0.5f));
            int y0 = int(std::lround(c.y - h * 0.5f)), y1 = int(std::lround(c.y + h * 0.5f));
            if (x1 <= x0 || y1 <= y0 || col.a == 0) return true;
            if (surface) {
                SurfaceFill({view.x + x0, view.y + y0, x1 - x0, y1 - y0}, rgba);
                return true;
            }
            Opaque(col.a == 255);  // a solid fill needs no blending: much cheaper
            SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
            SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRect(r, &rect);
            return true;
        }
        SpriteBake bake;
        bake.shape = shape;
        bake.stroke = stroke;
        bake.width = w;
        bake.height = h;
        bake.flipX = upright && m.a < 0;
        bake.flipY = upright && m.d > 0;
        bake.rgba = tinted ? 0xffffffffu : rgba;
        const BakedSprite* baked = backend.spriteCache().Get(bake);
        if (!baked) return false;
        const int left = int(std::lround(c.x - baked->width * 0.5f));
        const int top = int(std::lround(c.y - baked->height * 0.5f));
        if (surface) {
            RecordMask(view.x + left, view.y + top, baked->mask, rgba);
            return true;
        }
        Flush();
        if (tinted) {
            SDL_SetTextureColorMod(baked->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(baked->texture, col.a);
        }
        SDL_Rect dst{left, top, baked->width, baked->height};
        SDL_RenderCopy(r, baked->texture, nullptr, &dst);
        if (tinted) {
            SDL_SetTextureColorMod(baked->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(baked->texture, 255);
        }
        return true;
    }

    void Glow(const Affine& m, Vec2 size, Color color, float fill, FillMethod method) {
        if (color.a <= 0) return;
        bool full = method != FillMethod::Radial360 || fill >= 1;
        if (full) {
            if (SDL_Texture* tex = backend.glowTexture()) {
                // A whole glow is one textured quad: the gradient is drawn once per back end.
                Use(tex);
                SDL_Color c = ToSdl(color);
                float hw = size.x * 0.5f, hh = size.y * 0.5f;
                int a = Vertex(m({-hw, hh}), c, {0, 0}), b = Vertex(m({hw, hh}), c, {1, 0}),
                    cc = Vertex(m({hw, -hh}), c, {1, 1}), d = Vertex(m({-hw, -hh}), c, {0, 1});
                Quad(a, b, cc, d);
                return;
            }
        }
        Use(nullptr);
        float hw = size.x * 0.5f, hh = size.y * 0.5f;
        int seg = SegmentsFor(std::max(hw, hh) * m.Stretch() * 0.5f);
        constexpr int kRings = 5;
        float end = full ? 1.f : std::clamp(fill, 0.f, 1.f);
        int spokes = full ? seg : std::max(2, int(seg * end) + 1);
        int base = int(verts.size());
        Vertex(m({0, 0}), ToSdl(color));
        for (int k = 1; k <= kRings; ++k) {
            float r = float(k) / kRings, fall = (1 - r) * (1 - r);
            Color ck = color;
            ck.a *= fall;
            SDL_Color sc = ToSdl(ck);
            for (int i = 0; i < spokes; ++i) {
                // Counter-clockwise from the right for a full disc; clockwise from the top else.
                float t = full ? 2 * kPi * i / seg : 0.5f * kPi - end * 2 * kPi * i / (spokes - 1);
                Vertex(m({std::cos(t) * hw * r, std::sin(t) * hh * r}), sc);
            }
        }
        int segs = full ? spokes : spokes - 1;
        for (int i = 0; i < segs; ++i) {
            int j = (i + 1) % spokes;
            Tri(base, base + 1 + i, base + 1 + j);
            for (int k = 1; k < kRings; ++k) {
                int a = base + 1 + (k - 1) * spokes, b = base + 1 + k * spokes;
                Quad(a + i, b + i, b + j, a + j);
            }
        }
    }
};

Placement PlacementOf(const Transform* t) {
    Placement p;
    if (!t) return p;
    p.position = t->position();
    p.rotation = t->eulerZ();
    Vec3 s = t->lossyScale();
    p.scale = {s.x, s.y};
    return p;
}

RenderContext::RenderContext(RenderBackend& backend, const Camera* camera)
    : impl_(std::make_unique<Impl>(backend)) {
    PixelRect vp = Screen::viewport();
    impl_->halfW = vp.w * 0.5f;
    impl_->halfH = vp.h * 0.5f;
    if (camera) {
        impl_->ppu = camera->pixelsPerUnit();
        Vec3 p = camera->transform() ? camera->transform()->position() : Vec3{};
        impl_->cam = {p.x, p.y};
    } else {
        impl_->ppu = vp.h / 10.f;
    }
}

RenderContext::RenderContext(RenderBackend& backend, Vec2 centre, float pixelsPerUnit, int widthPx,
                             int heightPx)
    : impl_(std::make_unique<Impl>(backend)) {
    impl_->halfW = widthPx * 0.5f;
    impl_->halfH = heightPx * 0.5f;
    impl_->ppu = pixelsPerUnit;
    impl_->cam = centre;
}

RenderContext::~RenderContext() { Flush(); }

float RenderContext::pixelsPerUnit() const { return impl_->ppu; }

void RenderContext::Flush() { impl_->Flush(); }

void RenderContext::Clear(Color color) {
    Impl& I = *impl_;
    SDL_Color c = ToSdl(color);
    if (I.surface) {
        I.SurfaceFill(I.surfaceClip, (Uint32(c.r) << 24) | (Uint32(c.g) << 16) | (Uint32(c.b) << 8) | 255);
        return;
    }
    I.Flush();
    SDL_SetRenderDrawBlendMode(I.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(I.r, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(I.r, nullptr);
    SDL_SetRenderDrawBlendMode(I.r, I.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool RenderContext::SetClip(const WorldRect* rect) {
    Impl& I = *impl_;
    if (!rect) {
        if (I.clipped) {
            I.FlushGeometry();
            SDL_RenderSetClipRect(I.r, nullptr);
            I.clipped = false;
            I.surfaceClip = {I.view.x, I.view.y, I.view.w, I.view.h};
        }
        return true;
    }
    Vec2 tl = I.ToPixels({rect->xMin, rect->yMax}), br = I.ToPixels({rect->xMax, rect->yMin});
    int x0 = int(std::floor(tl.x + 1e-3f)), y0 = int(std::floor(tl.y + 1e-3f));
    int x1 = int(std::ceil(br.x - 1e-3f)), y1 = int(std::ceil(br.y - 1e-3f));
    SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (c.w == 0 || c.h == 0) return false;
    if (I.clipped && c.x == I.clip.x && c.y == I.clip.y && c.w == I.clip.w && c.h == I.clip.h)
        return true;
    I.FlushGeometry();
    SDL_RenderSetClipRect(I.r, &c);  // relative to the play area's viewport
    I.clipped = true;
    I.clip = c;
    if (I.surface) {
        int sx0 = std::max(I.view.x, I.view.x + c.x), sy0 = std::max(I.view.y, I.view.y + c.y);
        int sx1 = std::min(I.view.x + I.view.w, I.view.x + c.x + c.w);
        int sy1 = std::min(I.view.y + I.view.h, I.view.y + c.y + c.h);
        I.surfaceClip = {sx0, sy0, std::max(0, sx1 - sx0), std::max(0, sy1 - sy0)};
    }
    return true;
}

void RenderContext::DrawPolygon(std::span<const Vec2> worldPoints, Color color) {
    impl_->Opaque(false);
    std::vector<Vec2> p;
    p.reserve(worldPoints.size());
    for (Vec2 w : worldPoints) p.push_back(impl_->ToPixels(w));
    impl_->FillPixels(p, color);
}

void RenderContext::DrawSprite(const SpriteDraw& d) {
    Impl& I = *impl_;
    if (d.color.a <= 0 || d.size.x == 0 || d.size.y == 0) return;
    if (d.at.scale.x == 0 || d.at.scale.y == 0) return;
    float fill = std::clamp(d.fillAmount, 0.f, 1.f);
    if (fill <= 0) return;
    Vec2 size{std::fabs(d.size.x), std::fabs(d.size.y)};
    Vec2 offset{(0.5f - d.pivot.x) * size.x, (0.5f - d.pivot.y) * size.y};
    Affine m = I.Map(d.at, offset, d.flipX, d.flipY);
    float stretch = m.Stretch();
    float minSidePx = std::min(size.x, size.y) * stretch;

    if (fill >= 1 && d.shape != SpriteShape::DottedLine &&
        I.DrawBaked(d.shape, d.shape == SpriteShape::Star ? 0.f : d.stroke, size, m, d.color,
                    d.tinted))
        return;
    I.Opaque(false);
    if (d.shape == SpriteShape::Glow) {
        I.Glow(m, size, d.color, fill, d.fillMethod);
        return;
    }
    if (d.shape == SpriteShape::DottedLine) {
        float dot = size.x, pitch = 2 * dot;
        int count = std::max(1, int((size.y + dot) / pitch + 1e-4f));
        if (fill < 1 && d.fillMethod == FillMethod::Horizontal) count = int(count * fill);
        count = std::min(count, 4000);
        int seg = std::clamp(int(dot * 0.5f * stretch) + 8, 8, 32);
        std::vector<Vec2> circle;
        // Each dot is a copy of one baked circle where the line's scale is even.
        int i = 0;
        for (; i < count; ++i) {
            Affine at = m;
            Vec2 c = m({0, -size.y * 0.5f + dot * 0.5f + i * pitch});
            at.e = c.x;
            at.f = c.y;
            if (!I.DrawBaked(SpriteShape::Circle, 0, {dot, dot}, at, d.color, d.tinted)) break;
        }
        for (; i < count; ++i) {
            circle.clear();
            Ellipse(circle, {0, -size.y * 0.5f + dot * 0.5f + i * pitch}, dot * 0.5f, dot * 0.5f,
                    seg);
            I.FillPixels(Impl::Apply(m, circle), d.color);
        }
        return;
    }

    std::vector<Vec2> shape = Impl::Outline(d.shape, size, stretch);
    bool stroked = d.stroke > 0 && d.shape != SpriteShape::Star;
    if (fill < 1 && d.fillMethod == FillMethod::Horizontal) {
        float limit = -size.x * 0.5f + fill * size.x;
        if (stroked) {
            // A border cut at the fill line: each piece of the band is clipped on its own.
            float w = d.stroke * std::min(size.x, size.y);
            auto mi = Miters(shape);
            std::vector<Vec2> inner = Impl::Offset(shape, mi, -w);
            I.Use(nullptr);
            SDL_Color c = ToSdl(d.color);
            for (std::size_t i = 0, n = shape.size(); i < n; ++i) {
                std::size_t j = (i + 1) % n;
                auto piece = ClipRight({shape[i], shape[j], inner[j], inner[i]}, limit);
                if (piece.size() < 3) continue;
                int base = int(I.verts.size());
                for (Vec2 v : piece) I.Vertex(m(v), c);
                for (int k = 1; k + 1 < int(piece.size()); ++k) I.Tri(base, base + k, base + k + 1);
            }
            return;
        }
        shape = ClipRight(shape, limit);
        I.FillPixels(Impl::Apply(m, shape), d.color);
        return;
    }
    if (fill < 1) {  // radial
        if (stroked) {
            float w = d.stroke * std::min(size.x, size.y);
            auto mi = Miters(shape);
            std::vector<Vec2> inner = Impl::Offset(shape, mi, -w);
            float end = fill * 2 * kPi;
            std::vector<float> angles;
            int n = std::max(4, int(SegmentsFor(minSidePx * 0.5f) * fill) + 2);
            for (int i = 0; i <= n; ++i) angles.push_back(end * i / n);
            for (Vec2 v : shape) {
                float a = ClockAngle(v);
                if (a < end) angles.push_back(a);
            }
            std::sort(angles.begin(), angles.end());
            std::vector<Vec2> o, in;
            for (float a : angles) {
                o.push_back(m(RayExit(shape, a)));
                in.push_back(m(RayExit(inner, a)));
            }
            SDL_Color c = ToSdl(d.color), clear = c;
            clear.a = 0;
            std::vector<Vec2> o2(o.size()), in2(in.size());
            for (std::size_t i = 0; i < o.size(); ++i) {
                Vec2 dir = (o[i] - in[i]).Normalized();
                o2[i] = o[i] + dir * kFeather;
                in2[i] = in[i] - dir * kFeather;
                o[i] = o[i] - dir * kFeather;
                in[i] = in[i] + dir * kFeather;
            }
            I.Use(nullptr);
            I.Band(o2, clear, o, c, false);
            I.Band(o, c, in, c, false);
            I.Band(in, c, in2, clear, false);
            return;
        }
        shape = RadialSector(shape, fill);
        I.FillPixels(Impl::Apply(m, shape), d.color);
        return;
    }
    std::vector<Vec2> px = Impl::Apply(m, shape);
    if (stroked) {
        I.StrokePixels(px, d.stroke * minSidePx, d.color);
    } else if (d.shape == SpriteShape::Star) {
        Vec2 c = m({0, 0});
        I.FillPixels(px, d.color, &c);
    } else {
        I.FillPixels(px, d.color);
    }
}

void RenderContext::DrawText(const TextDraw& d) {
    Impl& I = *impl_;
    if (d.text.empty() || d.color.a <= 0 || d.fontSize <= 0) return;
    float scaleY = std::fabs(d.at.scale.y), scaleX = std::fabs(d.at.scale.x);
    if (scaleX <= 0 || scaleY <= 0) return;
    float capPx = d.fontSize * scaleY * I.ppu;
    if (capPx < 1) return;
    TextCache& cache = I.backend.textCache();
    int pixelSize = 0, wrapPx = 0;
    const TextTexture* t = nullptr;
    float k = 1, kx = 1;
    bool upright = false;
    // The texture for a cap height in output pixels: rendered near the wanted size, exact for
    // small text and in steps of about 4% above.
    auto render = [&](float cap) {
        float em = cap / Fonts::CapRatio(d.bold);
        pixelSize = em <= 48 ? int(std::lround(em)) : int(std::lround(std::pow(1.04f, std::round(std::log(em) / std::log(1.04f)))));
        pixelSize = std::clamp(pixelSize, 1, 1000);
        wrapPx = d.maxWidth > 0 ? std::max(1, int(d.maxWidth * scaleX * I.ppu * pixelSize / em)) : 0;
        t = cache.Get(d.text, pixelSize, d.bold, 0, wrapPx, d.align);
        if (!t) return false;
        k = cap / float(t->capHeight);  // texture pixels to output pixels
        kx = k * scaleX / scaleY;
        upright = std::fabs(d.at.rotation) < 1e-6f && std::fabs(k - 1) < 0.06f && d.at.scale.x > 0 &&
                  d.at.scale.y > 0;
        return true;
    };
    if (!render(capPx)) return;
    if (d.fitBox.x > 0 || d.fitBox.y > 0) {
        // Shrink (never grow) until what is drawn, outline included, fits the box. The drawn
        // width is measured on the texture itself, so hinting at small sizes is accounted for.
        const float boxW = d.fitBox.x * scaleX * I.ppu, boxH = d.fitBox.y * scaleY * I.ppu;
        const float outline = d.outlineWidth > 0 && d.outlineColor.a > 0 ? d.outlineWidth * I.ppu : 0;
        for (int tries = 0; tries < 6; ++tries) {
            float drawnW = (upright ? float(t->width) : t->width * kx) + 2 * outline * scaleX;
            float drawnH = (t->ascent + (t->lines - 1) * t->lineSkip - (t->ascent - t->capHeight)) * k +
                           2 * outline * scaleY;
            float ratio = 1;
            if (boxW > 0 && drawnW > boxW) ratio = std::min(ratio, boxW / drawnW);
            if (boxH > 0 && drawnH > boxH) ratio = std::min(ratio, boxH / drawnH);
            if (ratio >= 1) break;
            capPx *= ratio * 0.985f;
            if (capPx < 1 || !render(capPx)) return;
        }
    }
    // The block's anchor: horizontal by alignment, vertically the middle of the caps from the
    // first line's cap top to the last line's baseline.
    float capTop = float(t->ascent - t->capHeight);
    float lastBase = float(t->ascent + (t->lines - 1) * t->lineSkip);
    float midY = (capTop + lastBase) * 0.5f;
    float ax = d.align == TextAlign::Left ? 0.f : d.align == TextAlign::Right ? float(t->width)
                                                                               : t->width * 0.5f;
    float rad = d.at.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Vec2 origin = I.ToPixels(d.at.position.xy());
    auto quad = [&](const TextTexture& tex, float grow, Color col) {
        // Texture pixel (u, v) -> output: x right, y down, rotated counter-clockwise on screen.
        auto P = [&](float u, float v) {
            float lx = (u - ax - grow) * kx, ly = (v - midY - grow) * k;
            return Vec2{origin.x + cs * lx + sn * ly, origin.y - sn * lx + cs * ly};
        };
        Vec2 p0 = P(0, 0), p1 = P(float(tex.width), 0), p2 = P(float(tex.width), float(tex.height)),
             p3 = P(0, float(tex.height));
        if (upright) {
            // Pixel for pixel: a plain copy lands on the same pixels in every back end.
            SDL_Color c = ToSdl(col);
            // Near enough the wanted size to show at the rendered size, anchored the same way.
            SDL_Rect dst{int(std::lround(origin.x - ax - grow)),
                         int(std::lround(origin.y - midY - grow)), tex.width, tex.height};
            if (I.surface && tex.mask.width == tex.width && tex.mask.height == tex.height) {
                Uint32 rgba = (Uint32(c.r) << 24) | (Uint32(c.g) << 16) | (Uint32(c.b) << 8) | c.a;
                I.RecordMask(I.view.x + dst.x, I.view.y + dst.y, tex.mask, rgba);
                return;
            }
            I.Flush();
            SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex.texture, c.a);
            SDL_RenderCopy(I.r, tex.texture, nullptr, &dst);
            SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex.texture, 255);
            return;
        }
        I.Use(tex.texture);
        SDL_Color c = ToSdl(col);
        int a = I.Vertex(p0, c, {0, 0}), b = I.Vertex(p1, c, {1, 0}), cc = I.Vertex(p2, c, {1, 1}),
            dd = I.Vertex(p3, c, {0, 1});
        I.Quad(a, b, cc, dd);
    };
    if (d.outlineWidth > 0 && d.outlineColor.a > 0) {
        int outline = std::max(1, int(std::lround(d.outlineWidth * scaleY * I.ppu / k)));
        if (const TextTexture* o = cache.Get(d.text, pixelSize, d.bold, outline, wrapPx, d.align))
            quad(*o, float(outline), d.outlineColor);
    }
    quad(*t, 0, d.color);
}

}  // namespace eng
