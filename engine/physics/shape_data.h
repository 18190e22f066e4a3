// Internal to engine/physics: a Box2D shape built from a collider, and the helpers that build
// them. Nothing outside this folder includes it.
#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "engine/scene/math.h"

namespace eng::physics_detail {

struct ShapeData {
    bool isCircle = false;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape* shape() { return isCircle ? static_cast<b2Shape*>(&circle) : &polygon; }
};

// Points closer than this are one point to Box2D.
inline constexpr float kWeldDistance = 0.75f * b2_linearSlop;

// A convex polygon through the hull of the points (counter-clockwise, welded, collinear points
// dropped, at most 8 vertices). False if the hull is degenerate.
bool MakePolygon(const std::vector<b2Vec2>& points, b2PolygonShape& out);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace eng::physics_detail
