/*
 * Declares the toolkit's scalar math: angle constants, each defined only when not already defined
 * so an earlier definition wins; random numbers from one shared engine; deterministic gradient
 * noise in one to four dimensions; and helpers for mapping, clamping, interpolation, distance and
 * wrapping. ofSeedRandom(int) makes later ofRandom calls repeatable, while noise needs no seed.
 */
#pragma once
// Scalar helpers, random numbers and gradient noise.

#ifndef PI
#define PI 3.14159265358979323846
#endif
#ifndef TWO_PI
#define TWO_PI 6.28318530717958647693
#endif
#ifndef HALF_PI
#define HALF_PI 1.57079632679489661923
#endif
#ifndef DEG_TO_RAD
#define DEG_TO_RAD (PI / 180.0)
#endif
#ifndef RAD_TO_DEG
#define RAD_TO_DEG (180.0 / PI)
#endif

float ofRandom(float max);
// Uniform over [min, max) when min < max, and equal bounds return min.
float ofRandom(float min, float max);
float ofRandomf();
float ofRandomuf();
void ofSeedRandom();
void ofSeedRandom(int seed);

// Smooth noise in [0, 1] (ofNoise) or [-1, 1] (ofSignedNoise); equal inputs give equal outputs.
float ofNoise(float x);
float ofNoise(float x, float y);
float ofNoise(float x, float y, float z);
float ofNoise(float x, float y, float z, float w);
float ofSignedNoise(float x);
float ofSignedNoise(float x, float y);
float ofSignedNoise(float x, float y, float z);
float ofSignedNoise(float x, float y, float z, float w);

// A near-zero input range returns outputMin. With clamp set, the result stays between the outputs
// even when outputMax < outputMin. For example, ofMap(5, 0, 10, 100, 200) gives 150.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp = false);
float ofClamp(float value, float min, float max);
float ofLerp(float start, float stop, float amount);
float ofDist(float x1, float y1, float x2, float y2);
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2);
float ofDegToRad(float degrees);
float ofRadToDeg(float radians);
// Swapped bounds are reordered and a zero range returns from. ofWrap(370, 0, 360) gives 10, and
// ofWrap(360, 0, 360) gives 0.
float ofWrap(float value, float from, float to);
