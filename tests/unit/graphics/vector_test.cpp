#include <gtest/gtest.h>

#include "ofVectorMath.h"

TEST(VectorTest, Vec2fArithmetic) {
    ofVec2f a(1, 2), b(3, -4);
    EXPECT_EQ(a + b, ofVec2f(4, -2));
    EXPECT_EQ(a - b, ofVec2f(-2, 6));
    EXPECT_EQ(a * 2, ofVec2f(2, 4));
    EXPECT_EQ(b / 2, ofVec2f(1.5f, -2));
    EXPECT_EQ(-a, ofVec2f(-1, -2));
    a += b;
    EXPECT_EQ(a, ofVec2f(4, -2));
    a *= 0.5f;
    EXPECT_EQ(a, ofVec2f(2, -1));
    EXPECT_FLOAT_EQ(b.length(), 5);
    EXPECT_FLOAT_EQ(b.getNormalized().length(), 1);
    EXPECT_EQ(ofVec2f().getNormalized(), ofVec2f());
}

TEST(VectorTest, Vec3fAndPointArithmetic) {
    ofPoint p(1, 2, 3), q(4, 5, 6);
    EXPECT_EQ(p + q, ofPoint(5, 7, 9));
    EXPECT_EQ(q - p, ofPoint(3, 3, 3));
    EXPECT_EQ(p * 3, ofPoint(3, 6, 9));
    EXPECT_FLOAT_EQ(p.dot(q), 32);
    EXPECT_EQ(ofVec3f(1, 0, 0).getCrossed(ofVec3f(0, 1, 0)), ofVec3f(0, 0, 1));
    EXPECT_FLOAT_EQ(p.distance(q), std::sqrt(27.f));
    EXPECT_EQ(ofVec3f(ofVec2f(7, 8)), ofVec3f(7, 8, 0));
    q -= p;
    q /= 3;
    EXPECT_EQ(q, ofPoint(1, 1, 1));
}
