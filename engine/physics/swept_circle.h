// Internal to engine/physics: the exact time of impact of a moving circle against one Box2D
// shape (a circle or a convex polygon), used to move fast round bodies without Box2D's
// continuous pass. Nothing outside this folder includes it.
#pragma once
#include <box2d/box2d.h>

namespace eng::physics_detail {

struct SweepHit {
    float t = 1;       // fraction of the motion at the moment of impact, 0..1
    b2Vec2 normal{0, 1};  // world space, from the shape towards the circle's centre
    float depth = 0;   // how far the circle already overlapped the shape at t = 0
};

// A circle of radius r whose centre moves from p by d (both world space, the motion relative to
// the shape) against a shape placed at xf. True on a hit within the motion: either the circle
// first touches the shape at hit.t, or it already overlaps the shape and moves further in
// (hit.t = 0, hit.depth > 0). A circle that overlaps and moves out (or along) is no hit.
bool SweepCircle(b2Vec2 p, float r, b2Vec2 d, const b2Shape& shape, const b2Transform& xf,
                 SweepHit& hit);

}  // namespace eng::physics_detail
