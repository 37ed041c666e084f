/*
 * Checks the ofMath helpers: ofMap with and without clamping, ofClamp, ofLerp, ofDist, angle
 * conversion and ofWrap into a half-open range. It also checks seeded ofRandom ranges and repeats,
 * and that every noise dimension stays bounded, moves smoothly and still varies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ofMath.h"

TEST(MathTest, MapScalesAndOptionallyClamps) {
    // 5 is halfway across 0..10, so 150; unclamped, 15 carries on past the range to 250.
    EXPECT_FLOAT_EQ(ofMap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(ofMap(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(ofMap(15, 0, 10, 100, 200, true), 200);
    EXPECT_FLOAT_EQ(ofMap(-5, 0, 10, 100, 200, true), 100);
    // A falling output range clamps to its own ends.
    EXPECT_FLOAT_EQ(ofMap(2.5f, 0, 10, 1, 0), 0.75f);
    EXPECT_FLOAT_EQ(ofMap(20, 0, 10, 1, 0, true), 0);
    // An empty input range gives the output's start rather than a division by zero.
    EXPECT_FLOAT_EQ(ofMap(3, 4, 4, 7, 9), 7);
}

TEST(MathTest, ClampLerpDistAngles) {
    EXPECT_FLOAT_EQ(ofClamp(-1, 0, 1), 0);
    EXPECT_FLOAT_EQ(ofClamp(2, 0, 1), 1);
    EXPECT_FLOAT_EQ(ofClamp(0.3f, 0, 1), 0.3f);
    EXPECT_FLOAT_EQ(ofLerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(ofDist(0, 0, 3, 4), 5);
    // Read as (1,2,3) to (3,4,4): the steps 2, 2 and 1 give sqrt(9) = 3.
    EXPECT_FLOAT_EQ(ofDist(1, 2, 3, 3, 4, 4), 3);
    EXPECT_FLOAT_EQ(ofDegToRad(180), static_cast<float>(PI));
    EXPECT_FLOAT_EQ(ofRadToDeg(static_cast<float>(HALF_PI)), 90);
}

TEST(MathTest, WrapFoldsIntoHalfOpenRange) {
    const struct {
        float value, from, to, expected;
    } cases[] = {{5, 0, 10, 5},      {12, 0, 10, 2},   {-3, 0, 10, 7},  {10, 0, 10, 0},
                 {-10, 0, 10, 0},    {370, 0, 360, 10}, {0.5f, 1, 2, 1.5f}, {5, 10, 0, 5}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ofWrap(c.value, c.from, c.to), c.expected, 1e-4) << c.value << " in " << c.from << ".." << c.to;
    }
}

TEST(MathTest, RandomStaysInRangeAndRepeatsFromASeed) {
    // Reseeding with 42 must reproduce first exactly.
    ofSeedRandom(42);
    float first = ofRandom(5, 6);
    for (int i = 0; i < 1000; ++i) {
        float r = ofRandom(5, 6);
        EXPECT_GE(r, 5);
        // ofRandom's upper bound is exclusive, while ofRandomf may reach either end.
        EXPECT_LT(r, 6);
        float f = ofRandomf();
        EXPECT_GE(f, -1);
        EXPECT_LE(f, 1);
    }
    ofSeedRandom(42);
    EXPECT_EQ(ofRandom(5, 6), first);
}

// Noise must be deterministic, in range, continuous (small steps give small changes) and not flat.
TEST(MathTest, NoiseIsBoundedContinuousAndVaried) {
    using Noise = float (*)(float t);
    // Each entry drives one through four noise dimensions from a single t, each coordinate a
    // different linear function of t.
    const Noise dims[] = {
        [](float t) { return ofSignedNoise(t); },
        [](float t) { return ofSignedNoise(t, t * 0.7f + 3); },
        [](float t) { return ofSignedNoise(t, 1.3f - t, t * 0.5f); },
        [](float t) { return ofSignedNoise(t, 2 * t, 0.3f - t, t + 7); },
    };
    for (int d = 0; d < 4; ++d) {
        float previous = dims[d](-10), low = 1, high = -1, largestStep = 0;
        // 20000 steps of 0.001 cover t from -10 to 10.
        for (int i = 1; i <= 20000; ++i) {
            float t = i * 0.001f - 10;
            float v = dims[d](t);
            EXPECT_GE(v, -1);
            EXPECT_LE(v, 1);
            largestStep = std::max(largestStep, std::fabs(v - previous));
            low = std::min(low, v);
            high = std::max(high, v);
            previous = v;
        }
        // A step of 0.001 in t may move the value by less than 0.02.
        EXPECT_LT(largestStep, 0.02f) << d + 1 << "-D noise jumps";
        EXPECT_GT(high - low, 0.6f) << d + 1 << "-D noise is nearly flat";
        EXPECT_EQ(dims[d](1.234f), dims[d](1.234f));
    }
    for (float t = -5; t < 5; t += 0.37f) {
        // ofNoise is the signed noise mapped from -1..1 to 0..1.
        EXPECT_FLOAT_EQ(ofNoise(t, t), ofSignedNoise(t, t) * 0.5f + 0.5f);
    }
}
