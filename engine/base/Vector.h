/*
 * Small float vector values for positions, offsets and sizes, with arithmetic that works axis by
 * axis. Passing between the 2D and 3D types is spelled out in code, so depth is neither lost nor
 * invented by accident. Equality comes in two forms: == compares exactly, while NearlyEqual allows
 * a tolerance on each axis.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D vector in world units (metres) unless the user says otherwise.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked, so a caller that divides by a length has to rule out zero first.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
};

// A 3D vector: 2D positions with a depth (the camera sits at z = -10, objects at z = 0).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
  // Explicit, so a Vec2 does not turn into a Vec3 at depth 0 unnoticed.
  constexpr explicit Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// True when two values differ by no more than `epsilon`.
inline bool NearlyEqual(float a, float b, float epsilon = 1e-4f) { return std::fabs(a - b) <= epsilon; }
// The tolerance is a box, not a circle: (0, 0) and (0.0001, 0.0001) count as equal although they
// lie about 0.00014 apart.
inline bool NearlyEqual(Vec2 a, Vec2 b, float epsilon = 1e-4f) {
  return NearlyEqual(a.x, b.x, epsilon) && NearlyEqual(a.y, b.y, epsilon);
}
inline bool NearlyEqual(Vec3 a, Vec3 b, float epsilon = 1e-4f) {
  return NearlyEqual(a.x, b.x, epsilon) && NearlyEqual(a.y, b.y, epsilon) && NearlyEqual(a.z, b.z, epsilon);
}

}  // namespace engine
