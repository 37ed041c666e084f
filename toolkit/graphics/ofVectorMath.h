/*
 * Defines 2-D and 3-D float vectors with public components and value semantics. The arithmetic
 * operators return new vectors, the compound ones update in place and return *this, and scalar
 * multiply and divide act on every component. Equality compares components exactly, with no
 * tolerance. ofVec3f converts implicitly from ofVec2f with z = 0, so a 2-D vector can be passed
 * wherever a 3-D one is expected.
 */
#pragma once
// Small value vectors; ofPoint is a 3-D point.
#include <cmath>

class ofVec2f {
public:
    float x, y;
    // Components default to zero, so ofVec2f() is the origin and ofVec2f(3) is (3, 0).
    ofVec2f(float x = 0, float y = 0) : x(x), y(y) {}

    ofVec2f operator+(const ofVec2f& v) const { return ofVec2f(x + v.x, y + v.y); }
    ofVec2f operator-(const ofVec2f& v) const { return ofVec2f(x - v.x, y - v.y); }
    ofVec2f operator*(float f) const { return ofVec2f(x * f, y * f); }
    ofVec2f operator/(float f) const { return ofVec2f(x / f, y / f); }
    ofVec2f operator-() const { return ofVec2f(-x, -y); }
    ofVec2f& operator+=(const ofVec2f& v) { x += v.x; y += v.y; return *this; }
    ofVec2f& operator-=(const ofVec2f& v) { x -= v.x; y -= v.y; return *this; }
    ofVec2f& operator*=(float f) { x *= f; y *= f; return *this; }
    ofVec2f& operator/=(float f) { x /= f; y /= f; return *this; }
    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const ofVec2f& v) const { return !(*this == v); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const ofVec2f& v) const { return (*this - v).length(); }
    float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }
    // A zero-length vector comes back unchanged instead of being divided by zero, and (3, 4)
    // becomes (0.6, 0.8).
    ofVec2f getNormalized() const { float l = length(); return l > 0 ? *this / l : *this; }
    ofVec2f& normalize() { *this = getNormalized(); return *this; }
};

class ofVec3f {
public:
    float x, y, z;
    ofVec3f(float x = 0, float y = 0, float z = 0) : x(x), y(y), z(z) {}
    // Implicit on purpose of use: a 2-D point lifts into the z = 0 plane.
    ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0) {}

    ofVec3f operator+(const ofVec3f& v) const { return ofVec3f(x + v.x, y + v.y, z + v.z); }
    ofVec3f operator-(const ofVec3f& v) const { return ofVec3f(x - v.x, y - v.y, z - v.z); }
    ofVec3f operator*(float f) const { return ofVec3f(x * f, y * f, z * f); }
    ofVec3f operator/(float f) const { return ofVec3f(x / f, y / f, z / f); }
    ofVec3f operator-() const { return ofVec3f(-x, -y, -z); }
    ofVec3f& operator+=(const ofVec3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofVec3f& operator-=(const ofVec3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofVec3f& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    ofVec3f& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float distance(const ofVec3f& v) const { return (*this - v).length(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: (1, 0, 0) crossed with (0, 1, 0) gives (0, 0, 1). The result is perpendicular
    // to both inputs, and its length is the area of their parallelogram.
    ofVec3f getCrossed(const ofVec3f& v) const {
        return ofVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    ofVec3f getNormalized() const { float l = length(); return l > 0 ? *this / l : *this; }
    // Normalizes in place through getNormalized, so a zero vector stays zero.
    ofVec3f& normalize() { *this = getNormalized(); return *this; }
};

using ofPoint = ofVec3f;
