// Three-component float vector in world units (y up, +z forward, +x right).
#pragma once

#include <cmath>

namespace rl {

// A plain value type: the binary operators return new vectors, while the compound ones change this
// vector and return it for chaining.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares exactly, without a tolerance: results that differ by rounding are unequal, and a
    // vector with a NaN component is unequal even to itself.
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where lengths are only compared or tested against a squared threshold.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Unit vector, or zero for a (near) zero vector.
    Vec3 Normalized() const {
        float l = Length();
        // Lengths up to 1e-5 give zero instead of a division by a tiny number. Callers can test
        // for that result, as Quat::LookRotation does with SqrLength.
        return l > 1e-5f ? *this / l : Vec3{};
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments matters: Cross(Up, Forward) is Right, (1, 0, 0), and swapping them
// negates the result.
inline constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
// t is not clamped: between 0 and 10, a t of 1.5 gives 15.
inline constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // Returning `target` itself makes arrival exact, free of rounding. The second test prevents a
    // division by 0 when the points coincide and maxDelta is negative. From x = 0 to x = 10 with
    // maxDelta 3, the step below gives x = 3.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

// Angle in degrees between two directions (0 to 180).
inline float Angle(const Vec3& a, const Vec3& b) {
    float den = std::sqrt(a.SqrLength() * b.SqrLength());
    // A zero vector has no direction, so the angle is reported as 0 instead of dividing by 0.
    if (den < 1e-15f) return 0.0f;
    float c = Dot(a, b) / den;
    // Rounding can carry the cosine just past 1 or -1, where acos gives NaN.
    c = c < -1.f ? -1.f : (c > 1.f ? 1.f : c);
    return std::acos(c) * 57.29577951308232f;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

// The components start at 1, unlike those of the vectors, which start at 0; equality is exact here
// too.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace rl
