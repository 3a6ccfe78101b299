// Small value types shared by every layer: plane vectors, positions with depth, colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace ps {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison with no tolerance; a NaN component makes a vector unequal even to itself.
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SquaredLength() const { return x * x + y * y; }
};

inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).Length();
}
inline float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise from a with y up: (1, 0) and (0, 1) give 1, swapped they
// give -1. Parallel vectors give 0.
inline float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Moves `from` toward `to` by at most `maxStep`, landing exactly on `to` when closer.
inline Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
  Vec2 d = to - from;
  float len = d.Length();
  // The zero test matters when maxStep is negative: the first test then fails for equal points,
  // and the division below would be by zero.
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vec3() = default;
  Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
  Vec2 xy() const { return {x, y}; }
  bool operator==(const Vec3&) const = default;
};

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Counter-clockwise for positive degrees with y up: (1, 0) turned by 90 becomes about (0, 1).
inline Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color&) const = default;
};

// Blends alpha like the other channels and rounds to nearest: 200 to 100 at 0.25 gives 175. Keep t
// within 0..1, because the result is narrowed to uint8_t without clamping.
inline Color Lerp(Color a, Color b, float t) {
  auto mix = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Colour description of a line strip: start colour blending into the end colour along its length.
struct ColorGradient {
  Color start;
  Color end;
  Color At(float t) const { return Lerp(start, end, t); }
  bool operator==(const ColorGradient&) const = default;
};

// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float t) {
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
// Does not clamp t, so it extrapolates: 10 to 20 at 1.5 gives 25.
inline float LerpF(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace ps
