#include "ofMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace {
// The module's one piece of state. Scripts reach it from any of their threads, but every call of theirs
// holds the interpreter lock, so no two calls overlap.
std::mt19937& engine() {
    static std::mt19937 e(std::random_device{}());
    return e;
}

// Hash of a lattice point; picks the gradient there.
uint32_t hashLattice(const int* cell, int dims) {
    uint32_t h = 0x9e3779b9u;
    for (int i = 0; i < dims; ++i) {
        h ^= static_cast<uint32_t>(cell[i]) + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
        h ^= h >> 13;
    }
    return h * 0xc2b2ae35u ^ (h >> 16);
}

// Gradient noise: each lattice corner contributes dot(gradient, offset), blended by a quintic fade.
// Gradient components are +-1 (and 0 along one axis above 2 dimensions), so |result| < 1 after scaling.
template <int D>
float gradientNoise(const std::array<float, D>& p) {
    std::array<int, D> base;
    std::array<float, D> frac, fade;
    for (int i = 0; i < D; ++i) {
        float f = std::floor(p[i]);
        base[i] = static_cast<int>(f);
        frac[i] = p[i] - f;
        float t = frac[i];
        fade[i] = t * t * t * (t * (t * 6 - 15) + 10);
    }
    float sum = 0;
    for (int corner = 0; corner < (1 << D); ++corner) {
        std::array<int, D> cell;
        float weight = 1, dot = 0;
        for (int i = 0; i < D; ++i) {
            int bit = (corner >> i) & 1;
            cell[i] = base[i] + bit;
            weight *= bit ? fade[i] : 1 - fade[i];
        }
        uint32_t h = hashLattice(cell.data(), D);
        int skipped = D > 2 ? static_cast<int>(h % D) : -1;
        for (int i = 0; i < D; ++i) {
            if (i == skipped) continue;
            float offset = frac[i] - ((corner >> i) & 1);
            dot += ((h >> (8 + i)) & 1) ? offset : -offset;
        }
        sum += weight * dot;
    }
    // The largest reachable magnitude is half the number of non-zero gradient components.
    const float scale = 2.f / (D > 2 ? D - 1 : D);
    return std::clamp(sum * scale, -1.f, 1.f);
}

float unsignedNoise(float signedValue) { return signedValue * 0.5f + 0.5f; }
}  // namespace

float ofRandom(float max) { return ofRandom(0, max); }
float ofRandom(float min, float max) {
    if (min == max) return min;
    return min + (max - min) * std::uniform_real_distribution<float>(0.f, 1.f)(engine());
}
float ofRandomf() { return ofRandom(-1, 1); }
float ofRandomuf() { return ofRandom(0, 1); }
void ofSeedRandom() { engine().seed(std::random_device{}()); }
void ofSeedRandom(int seed) { engine().seed(static_cast<uint32_t>(seed)); }

float ofSignedNoise(float x) { return gradientNoise<1>({x}); }
float ofSignedNoise(float x, float y) { return gradientNoise<2>({x, y}); }
float ofSignedNoise(float x, float y, float z) { return gradientNoise<3>({x, y, z}); }
float ofSignedNoise(float x, float y, float z, float w) { return gradientNoise<4>({x, y, z, w}); }
float ofNoise(float x) { return unsignedNoise(ofSignedNoise(x)); }
float ofNoise(float x, float y) { return unsignedNoise(ofSignedNoise(x, y)); }
float ofNoise(float x, float y, float z) { return unsignedNoise(ofSignedNoise(x, y, z)); }
float ofNoise(float x, float y, float z, float w) { return unsignedNoise(ofSignedNoise(x, y, z, w)); }

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    if (std::fabs(inputMin - inputMax) < 1e-12f) return outputMin;
    float out = (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin;
    if (clamp) out = outputMax < outputMin ? ofClamp(out, outputMax, outputMin) : ofClamp(out, outputMin, outputMax);
    return out;
}
float ofClamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float ofLerp(float start, float stop, float amount) { return start + (stop - start) * amount; }
float ofDist(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}
float ofDegToRad(float degrees) { return degrees * static_cast<float>(DEG_TO_RAD); }
float ofRadToDeg(float radians) { return radians * static_cast<float>(RAD_TO_DEG); }

// Wraps into [from, to): to itself maps to from.
float ofWrap(float value, float from, float to) {
    if (from > to) std::swap(from, to);
    float range = to - from;
    if (range == 0) return from;
    float wrapped = value - range * std::floor((value - from) / range);
    return wrapped >= to ? from : wrapped;
}
