// Label: interface text, drawn in the Interface sorting layer. With a UIRect on its object the
// text is aligned inside the rect (left edge, centre or right edge; vertically centred) and,
// with `wrap`, wrapped at the rect's width. It is a TextRenderer, so anything that reads a
// TextRenderer's text reads a label's too. Not a raycast target unless asked.
#pragma once
#include "engine/render/text_renderer.h"

namespace eng {

class Label : public TextRenderer {
public:
    Label();
    explicit Label(std::string t, float size = 0.35f);

    bool raycastTarget = false;
    bool wrap = false;  // wrap at the rect's width
    // Shrink the text until it fits inside the rect (numbers that grow, long words). A fit box
    // set by hand takes precedence over the rect.
    bool shrinkToFit = false;
    // Multiplies the colour; set by the control that uses this label for its state tint.
    Color tint = Color::White();

    void Awake() override;  // makes sure the scene has a UISystem
    void Render(RenderContext& ctx) override;
    // Where the text is anchored (left, centre or right of the rect by `align`), world units.
    Vec3 AnchorPoint() const;
    bool ContainsWorld(Vec2 world) const;
};

}  // namespace eng
