// Image: a flat interface picture: a procedural sprite filling its UIRect (or its own size when
// the object has no UIRect), drawn in the Interface sorting layer. A raycast-target image takes
// presses for the nearest control on its object or above it; with no control it still blocks
// them (a panel's background keeps presses off the play field).
#pragma once
#include "engine/render/sprite_renderer.h"

namespace eng {

class Image : public SpriteRenderer {
public:
    Image();
    explicit Image(Color c, SpriteShape shape = SpriteShape::Rect);

    bool raycastTarget = true;
    // Multiplies the colour; set by the control that uses this image for its state tint.
    Color tint = Color::White();

    void Awake() override;  // makes sure the scene has a UISystem
    void Render(RenderContext& ctx) override;
    // Whether a world point falls on the image's rect.
    bool ContainsWorld(Vec2 world) const;
};

}  // namespace eng
