// Small vector and colour types shared by every engine module.
#pragma once
#include <cmath>

namespace eng {

// Provides plain value types for 2D and 3D vectors and RGBA colours, with the arithmetic the
// engine modules need. Operators return new values and only the compound assignments change their
// object. Equality compares floats exactly, so results of different calculations may differ by
// rounding. Normalising a vector of length 1e-5 or less gives zero instead of dividing by almost
// nothing.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // Unsigned angle between two vectors in degrees, 0 to 180.
    static float Angle(Vec2 a, Vec2 b);
    // Reflects a direction off a surface with the given unit normal.
    static Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2.f * Dot(d, n)); }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected; it lands on the plane z =
    // 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    Vec2 xy() const { return {x, y}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // t is not clamped: 0 gives a, 1 gives b, and 1.5 goes half the distance beyond b.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    // A default colour is opaque white, which leaves a value unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        // Each byte is shifted down, masked and scaled to 0..1: 0xFF8000 gives r = 255/255 = 1, g
        // = 128/255, about 0.502, and b = 0. Bits above the lowest 24 are ignored; alpha comes
        // only from the second argument.
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    // Alpha is blended like the other channels, and t is not clamped here either.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    // The colour channels stay white, so a Lerp from White to Clear changes alpha alone: halfway
    // is (1, 1, 1, 0.5).
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

// Multiply degrees by this to get radians: 90 becomes about 1.5708.
inline constexpr float kDeg2Rad = 3.14159265358979323846f / 180.f;
inline constexpr float kRad2Deg = 180.f / 3.14159265358979323846f;

}  // namespace eng
