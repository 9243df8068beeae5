/*
 * Value types and inline helpers for 2D vectors, angles and colours. Angles go in and out in
 * degrees and become radians only around the trigonometric calls. Rotate and FromAngle turn an
 * angle into a vector, and AngleOf goes the other way.
 */
#pragma once

#include <cmath>

namespace pf
{

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// A point or direction in world units.
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 b) const { return {x + b.x, y + b.y}; }
    constexpr Vec2 operator-(Vec2 b) const { return {x - b.x, y - b.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    // Exact comparison, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    Vec2 Normalized() const
    {
        float len = Length();
        // Too short to have a usable direction: the result is the zero vector, so callers can't
        // count on length 1.
        if (len < 1e-9f)
        {
            return {0.0f, 0.0f};
        }
        return {x / len, y / len};
    }
};

constexpr Vec2 operator*(float s, Vec2 v)
{
    return {v.x * s, v.y * s};
}
constexpr float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline float Distance(Vec2 a, Vec2 b)
{
    return (a - b).Length();
}

// Rotates v by an angle in degrees, counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees)
{
    // Rotating {1, 0} by 90 gives about {0, 1}.
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Unit vector at an angle in degrees (0 right, 90 up).
inline Vec2 FromAngle(float degrees)
{
    return Rotate({1.0f, 0.0f}, degrees);
}

// Angle of a direction in degrees, in (-180, 180].
inline float AngleOf(Vec2 v)
{
    // {0, 2} gives about 90; {0, 0} gives 0 rather than an error.
    return std::atan2(v.y, v.x) * kRadToDeg;
}

inline float Clamp(float v, float lo, float hi)
{
    // Expects lo <= hi. A NaN fails both tests and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t)
{
    // t is not clamped: Lerp(10, 20, 1.5) is 25.
    return a + (b - a) * t;
}

// An RGBA colour with components in [0, 1].
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

inline Color LerpColor(Color a, Color b, float t)
{
    // Alpha is blended like the other channels, and a t outside [0, 1] can push components out of
    // range.
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace pf
