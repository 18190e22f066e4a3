/*
 * Builds a random zigzag between two points and draws it as layered quads. Strike sets the ends,
 * builds the first shape and starts Run, which holds isPlaying for showTime, then waits out
 * fadeTime and recycles the object. Update rebuilds the shape every flicker seconds while
 * isPlaying, then lowers alpha_; Render only reads that state. The object must be enabled before
 * Strike, because OnEnable clears the points.
 */
#include "game/board/light_bolt.h"

#include <algorithm>
#include <cmath>

#include "engine/pool/pool.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace game {

namespace {
eng::Color WithAlpha(eng::Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A segment as a quad, lengthened by half its width at both ends so joints close.
void DrawSegment(eng::RenderContext& ctx, eng::Vec2 a, eng::Vec2 b, float w, eng::Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction, and the division below would be by zero or nearly so.
    if (len < 1e-5f) return;
    const float ux = dx / len, uy = dy / len;
    const float h = w / 2;
    const eng::Vec2 a2{a.x - ux * h, a.y - uy * h}, b2{b.x + ux * h, b.y + uy * h};
    // Half the width at right angles to the segment: w = 0.2 along x gives (0, 0.1), so the quad
    // is 0.2 thick.
    const float nx = -uy * h, ny = ux * h;
    const eng::Vec2 quad[4] = {{a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny},
                               {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny}};
    ctx.DrawPolygon(quad, c);
}

void DrawPath(eng::RenderContext& ctx, const std::vector<eng::Vec2>& pts, float w, eng::Color c) {
    for (std::size_t i = 1; i < pts.size(); ++i) DrawSegment(ctx, pts[i - 1], pts[i], w, c);
}
}  // namespace

void LightBolt::OnEnable() {
    alpha_ = 0;
    points_.clear();
    forks_.clear();
}

void LightBolt::Strike(eng::Vec2 from, eng::Vec2 to, float showTime, float fadeTime) {
    startPoint = from;
    endPoint = to;
    isPlaying = true;
    // seed_ is not reset between lives, so a reused clone draws on from where it was, with the
    // frame count mixed in.
    seed_ = seed_ * 1664525u + 1013904223u + static_cast<std::uint32_t>(eng::Time::frameCount());
    Reshape();
    StartCoroutine(Run(showTime, fadeTime));
}

eng::Routine LightBolt::Run(float showTime, float fadeTime) {
    co_await eng::WaitForSecondsRealtime(showTime);
    isPlaying = false;
    co_await eng::WaitForSecondsRealtime(fadeTime);
    eng::Pool::Recycle(gameObject());
}

float LightBolt::NextUnit() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly: 0 gives -1 and the largest value stays just under 1,
    // which keeps the fork index in Reshape in range.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
}

void LightBolt::Reshape() {
    points_.clear();
    forks_.clear();
    const float dx = endPoint.x - startPoint.x, dy = endPoint.y - startPoint.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // About one step per 0.22 units, held within 4 to 40: a length of 2 gives 9 steps, while 0.5
    // gives 2 and is raised to 4.
    const int steps = std::clamp(static_cast<int>(len / 0.22f), 4, 40);
    const float nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    // Short bolts stray less: with the default jitter, length 1 gives 0.12, while length 2 would
    // give 0.24 and is capped at 0.22.
    const float stray = std::min(jitter, len * 0.12f);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Pinned at both ends, wildest in the middle.
        const float off = (i == 0 || i == steps) ? 0 : NextUnit() * stray * std::sin(t * 3.14159f);
        points_.push_back({startPoint.x + dx * t + nx * off, startPoint.y + dy * t + ny * off});
    }
    // One or two short forks off the middle part.
    const int forks = 1 + (NextUnit() > 0 ? 1 : 0);
    for (int f = 0; f < forks && steps > 3; ++f) {
        // The draw is mapped to 0..1, so the index runs from 1 to steps - 2 and a fork never
        // starts at either end.
        const int at = 1 + static_cast<int>((NextUnit() * 0.5f + 0.5f) * (steps - 2));
        std::vector<eng::Vec2> fork{points_[at]};
        eng::Vec2 p = points_[at];
        const float side = NextUnit() > 0 ? 1.f : -1.f;
        for (int k = 0; k < 3; ++k) {
            // Moves 0.7 of a bolt step forward and 0.2 to 1 times stray to the chosen side, with a
            // separate draw for each axis, so the fork keeps to its side.
            p = {p.x + dx / steps * 0.7f + nx * side * stray * (0.6f + 0.4f * NextUnit()),
                 p.y + dy / steps * 0.7f + ny * side * stray * (0.6f + 0.4f * NextUnit())};
            fork.push_back(p);
        }
        forks_.push_back(std::move(fork));
    }
    untilReshape_ = flicker;
}

void LightBolt::Update() {
    const float dt = eng::Time::unscaledDeltaTime();
    if (isPlaying) {
        alpha_ = 1;
        untilReshape_ -= dt;
        if (untilReshape_ <= 0) Reshape();
    } else {
        // A full fade takes 0.25 s at this fixed rate. Run's fadeTime only decides when the object
        // is recycled, so a shorter one cuts the fade off.
        alpha_ = std::max(0.f, alpha_ - dt / 0.25f);
    }
}

void LightBolt::Render(eng::RenderContext& ctx) {
    if (points_.size() < 2) return;
    const float a = isPlaying ? 1.f : alpha_;
    if (a <= 0) return;
    // Widest and faintest first, so that the bright core lands on top: a width of 0.05 gives
    // layers 0.25, 0.12 and 0.05 wide.
    DrawPath(ctx, points_, width * 5, WithAlpha(glowColor, 0.18f * a));
    DrawPath(ctx, points_, width * 2.4f, WithAlpha(glowColor, 0.55f * a));
    DrawPath(ctx, points_, width, WithAlpha(coreColor, a));
    for (const auto& fork : forks_) {
        DrawPath(ctx, fork, width * 1.6f, WithAlpha(glowColor, 0.45f * a));
        DrawPath(ctx, fork, width * 0.6f, WithAlpha(coreColor, 0.9f * a));
    }
    // The flash where it lands.
    eng::SpriteDraw flash;
    flash.shape = eng::SpriteShape::Glow;
    flash.color = WithAlpha(glowColor, 0.9f * a);
    flash.size = {0.9f, 0.9f};
    flash.at.position = {endPoint.x, endPoint.y, 0};
    ctx.DrawSprite(flash);
}

}  // namespace game
