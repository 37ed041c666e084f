#include <gtest/gtest.h>

#include <cmath>

#include "ofVectorMath.h"

namespace {
ofVec3f lift(ofVec2f v) { return ofVec3f(v); }  // the 2-D cases compare as 3-D vectors with z 0
}  // namespace

// Component-wise arithmetic, compound assignment that matches it, and the cases a script may hit:
// a zero vector normalises to itself instead of to NaNs, the cross product is right-handed, and a
// 2-D point widens with z 0.
TEST(VectorTest, ArithmeticIsComponentWiseAndItsEdgeCasesStayFinite) {
    const ofVec2f a(1, 2), b(3, -4);
    const ofPoint p(1, 2, 3), q(4, 5, 6);
    ofVec2f a2 = a;
    ofPoint q3 = q;
    const struct {
        const char* what;
        ofVec3f actual, expected;
    } cases[] = {
        {"2-D sum", lift(a + b), {4, -2, 0}},
        {"2-D difference", lift(a - b), {-2, 6, 0}},
        {"2-D scaling", lift(a * 2), {2, 4, 0}},
        {"2-D division", lift(b / 2), {1.5f, -2, 0}},
        {"2-D negation", lift(-a), {-1, -2, 0}},
        {"2-D += then *=", lift((a2 += b) *= 0.5f), {2, -1, 0}},
        {"2-D unit length", {b.getNormalized().length(), b.length(), 0}, {1, 5, 0}},
        {"2-D zero normalised", lift(ofVec2f().getNormalized()), {0, 0, 0}},
        {"3-D sum", p + q, {5, 7, 9}},
        {"3-D difference", q - p, {3, 3, 3}},
        {"3-D scaling", p * 3, {3, 6, 9}},
        {"3-D -= then /=", (q3 -= p) /= 3, {1, 1, 1}},
        {"3-D zero normalised", ofVec3f().getNormalized(), {0, 0, 0}},
        {"x cross y", ofVec3f(1, 0, 0).getCrossed(ofVec3f(0, 1, 0)), {0, 0, 1}},
        {"y cross x", ofVec3f(0, 1, 0).getCrossed(ofVec3f(1, 0, 0)), {0, 0, -1}},
        {"2-D widened", ofVec3f(ofVec2f(7, 8)), {7, 8, 0}},
        {"dot and distance", {p.dot(q), p.distance(q) * p.distance(q), 0}, {32, 27, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.actual.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(c.actual.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(c.actual.z, c.expected.z) << c.what;
    }
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ofVec2f(1, 2));
}
