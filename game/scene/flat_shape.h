// FlatShape: a flat piece of art made of convex polygons in the object's own units (before
// its scale and rotation), in one colour. For the glyphs of the board items (a lightning
// sign, a barrel, a fuse) that the stock sprite shapes do not have.
#pragma once
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/math.h"

namespace game {

class FlatShape : public eng::Renderer {
public:
    std::vector<std::vector<eng::Vec2>> pieces;  // each convex, 3 or more points
    eng::Color color = eng::Color::White();

    void Render(eng::RenderContext& ctx) override;
};

}  // namespace game
