// Sprite: a procedural picture (no image files) with a base colour and a name.
// Every shape fills the unit square [-0.5, 0.5]^2 of its renderer's size.
#pragma once
#include <string>

#include "engine/scene/math.h"

namespace eng {

enum class SpriteShape {
    Rect,
    Circle,
    RoundedSquare,
    TriangleBL,  // right triangles, the right angle at that corner
    TriangleBR,
    TriangleTL,
    TriangleTR,
    DottedLine,  // a column of dots tiled along the height: diameter = width, one dot every 2 widths
    Star,        // five-pointed, one point up
    Glow,        // radial soft gradient, strongest at the centre
};

struct Sprite {
    SpriteShape shape = SpriteShape::Rect;
    Color color = Color::White();
    std::string name;
    // 0 fills the shape; above 0 draws only a border band of this width, as a fraction of the
    // smaller side (a Circle with stroke 0.15 is a ring). Ignored by DottedLine, Star and Glow.
    float stroke = 0;

    static Sprite Make(SpriteShape shape, Color color = Color::White(), std::string name = {},
                       float stroke = 0) {
        Sprite s;
        s.shape = shape;
        s.color = color;
        s.name = std::move(name);
        s.stroke = stroke;
        return s;
    }
    bool operator==(const Sprite&) const = default;
};

}  // namespace eng
