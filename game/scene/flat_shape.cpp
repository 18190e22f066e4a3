/*
 * Draws the polygons of a shape in one colour after placing their points in the world.
 */
#include "game/scene/flat_shape.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace game {

void FlatShape::Render(eng::RenderContext& ctx) {
    if (color.a <= 0) return;
    const eng::Placement at = eng::PlacementOf(transform());
    const float rad = at.rotation * 3.14159265f / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    std::vector<eng::Vec2> world;
    for (const auto& piece : pieces) {
        if (piece.size() < 3) continue;
        world.clear();
        for (const eng::Vec2& p : piece) {
            // Scale comes before rotation: with scale 2, a quarter turn and position (3, 1), the
            // point (1, 0) lands on (3, 3).
            const float x = p.x * at.scale.x, y = p.y * at.scale.y;
            world.push_back({at.position.x + x * c - y * s, at.position.y + x * s + y * c});
        }
        ctx.DrawPolygon(world, color);
    }
}

}  // namespace game
