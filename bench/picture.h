#pragma once
// The benchmark's picture, shared by the floor program and mirrored by the script: shape i of
// frame f, in window coordinates.
struct BenchShape {
    float x, y;
};

inline BenchShape benchShape(int i, unsigned long long frame) {
    return {static_cast<float>((i * 53 + frame * 2) % 1260 + 10), static_cast<float>((i * 29) % 700 + 10)};
}
