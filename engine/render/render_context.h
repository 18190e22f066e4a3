// RenderContext: the drawing code shared by every back end. Renderers describe what to draw
// in world units; the context draws each upright procedural sprite as one copy of a texture
// baked at its pixel size (its anti-aliased edge included), upright plain rectangles as filled
// rectangles, and anything else (turned shapes, partial fills) as anti-aliased triangles
// through the camera.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace eng {

class RenderBackend;
class Camera;
struct WorldRect;

enum class FillMethod {
    Horizontal,  // shows the left part, fillAmount of the width
    Radial360,   // shows a sector clockwise from the top, fillAmount of the full turn
};

enum class TextAlign { Left, Center, Right };

// Placement of a picture: a world position, a rotation about the view axis and a scale.
struct Placement {
    Vec3 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

class Transform;
// The world placement of a transform (position, eulerZ, lossyScale).
Placement PlacementOf(const Transform* t);

struct SpriteDraw {
    SpriteShape shape = SpriteShape::Rect;
    float stroke = 0;
    Color color = Color::White();
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool flipX = false, flipY = false;
    // The colour changes from frame to frame (a particle): the shape is baked once in white and
    // tinted as it is drawn, instead of baked again for every colour. (Offscreen, every sprite
    // is drawn that way: its bake is a coverage mask.)
    bool tinted = false;
    Placement at;
};

struct TextDraw {
    std::string text;
    float fontSize = 0.5f;  // cap height, world units
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    float maxWidth = 0;
    Vec2 fitBox{};  // world units before the scale; a side above 0 shrinks the text to fit it
    Placement at;
};

class RenderContext {
public:
    RenderContext(RenderBackend& backend, const Camera* camera);
    // World point `centre` in the middle of the current viewport, widthPx by heightPx pixels.
    RenderContext(RenderBackend& backend, Vec2 centre, float pixelsPerUnit, int widthPx, int heightPx);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    void DrawSprite(const SpriteDraw& d);
    void DrawText(const TextDraw& d);
    // A filled convex polygon in world coordinates, edges anti-aliased.
    void DrawPolygon(std::span<const Vec2> worldPoints, Color color);

    // Fills the whole view (within the clip) with an opaque colour.
    void Clear(Color color);

    float pixelsPerUnit() const;
    // Clips what follows to a world rectangle (null: no clipping). Returns false when the
    // rectangle covers no pixel, so the caller may skip drawing.
    bool SetClip(const WorldRect* rect);
    // Sends everything still queued to the back end.
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
