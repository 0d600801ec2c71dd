#pragma once
// The engine's small value types: vectors, colours, layer masks and the few helpers the game
// logic uses on them. Positions are world units (1 unit = one tile), y points up.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bh {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 right() { return {1, 0}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Moves `current` towards `target` by at most `maxDelta` (never overshoots).
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float dist = d.length();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d * (maxDelta / dist);
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Linear interpolation with t clamped to 0..1, as the game's fades expect.
inline float lerp(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// A set of physics layers 0..31.
struct LayerMask {
  uint32_t bits = 0;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t b) : bits(b) {}
  static constexpr LayerMask of(int layer) { return LayerMask(1u << layer); }
  static constexpr LayerMask all() { return LayerMask(0xffffffffu); }
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr LayerMask with(int layer) const { return LayerMask(bits | (1u << layer)); }
  constexpr bool operator==(const LayerMask&) const = default;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The game logic's trigonometry and distances, computed in double precision and rounded once:
// the desktop's and the browser's math libraries differ in the last bit of their float
// functions now and then, and agree on these, so both builds play a level the same way.
inline float sinOf(float radians) { return float(std::sin(double(radians))); }
inline float cosOf(float radians) { return float(std::cos(double(radians))); }
inline float atan2Of(float y, float x) { return float(std::atan2(double(y), double(x))); }
// The squares of two floats are exact in double precision: one rounding of the root, where the
// browser's hypotf is off by a bit for one pair in eight.
inline float hypotOf(float x, float y) { return float(std::sqrt(double(x) * x + double(y) * y)); }

}  // namespace bh
