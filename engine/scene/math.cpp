/*
 * Derives the unsigned angle between two vectors from their dot product.
 */
#include "engine/scene/math.h"

#include <algorithm>

namespace eng {

float Vec2::Angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    float c = std::clamp(Dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

}  // namespace eng
