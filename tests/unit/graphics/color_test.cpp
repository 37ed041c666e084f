/*
 * Checks ofColor's conversions to and from HSB, where hue runs 0-255 around the circle. Also
 * checks hue wrapping, alpha kept through setHsb, clamping and rounding of components with NaN
 * read as 0, lerp of all four channels, hex packing and the named colours, and how fromHsb reads
 * non-finite input.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ofColor.h"

TEST(ColorTest, HsbRoundTripsThroughRgb) {
    struct Case {
        ofColor rgb;
        float hue, saturation, brightness;
    };
    // Hue runs 0-255 around the circle: red 0, green 85, blue 170.
    const Case cases[] = {{ofColor(255, 0, 0), 0, 255, 255},     {ofColor(0, 255, 0), 85, 255, 255},
                          {ofColor(0, 0, 255), 170, 255, 255},   {ofColor(255, 255, 0), 42.5f, 255, 255},
                          {ofColor(128, 128, 128), 0, 0, 128},   {ofColor(0, 0, 0), 0, 0, 0},
                          {ofColor(100, 50, 50), 0, 127.5f, 100}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.rgb.getHue(), c.hue, 0.5f) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
        EXPECT_NEAR(c.rgb.getSaturation(), c.saturation, 0.5f);
        EXPECT_NEAR(c.rgb.getBrightness(), c.brightness, 0.5f);
        ofColor back;
        // Converts back from the expected HSB values, not the measured ones, and allows 1 of
        // rounding per channel.
        back.setHsb(c.hue, c.saturation, c.brightness);
        EXPECT_NEAR(back.r, c.rgb.r, 1);
        EXPECT_NEAR(back.g, c.rgb.g, 1);
        EXPECT_NEAR(back.b, c.rgb.b, 1);
    }
}

TEST(ColorTest, HsbKeepsAlphaAndWrapsHue) {
    ofColor c(10, 20, 30, 77);
    // 255 + 85 = 340 wraps to 85, green, and the alpha of 77 is kept.
    c.setHsb(255 + 85, 255, 255);  // a full turn past green
    EXPECT_EQ(c, ofColor(0, 255, 0, 77));
    // -85 wraps to 170, blue, and the fourth argument replaces the alpha with 9.
    c.setHsb(-85, 255, 255, 9);  // a third of a turn before red is blue
    EXPECT_EQ(c, ofColor(0, 0, 255, 9));
}

TEST(ColorTest, ComponentsClampAndRound) {
    // 127.6 rounds to 128; 300 and 1000 clamp to 255, and -5 to 0.
    EXPECT_EQ(ofColor(300, -5, 127.6f, 1000), ofColor(255, 0, 128, 255));
    EXPECT_EQ(ofColor(40), ofColor(40, 40, 40, 255));
    EXPECT_EQ(ofColor(ofColor::red, 128), ofColor(255, 0, 0, 128));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each NaN channel, alpha included, becomes 0 on its own.
    EXPECT_EQ(ofColor(nan, 10, nan, nan), ofColor(0, 10, 0, 0));
}

TEST(ColorTest, LerpMixesEveryComponent) {
    ofColor from(0, 100, 200, 0), to(255, 0, 100, 255);
    EXPECT_EQ(from.getLerped(to, 0), from);
    EXPECT_EQ(from.getLerped(to, 1), to);
    // Both sides pass 127.5 through the same constructor, so they round alike.
    EXPECT_EQ(from.getLerped(to, 0.5f), ofColor(127.5f, 50, 150, 127.5f));
    from.lerp(to, 0.25f);
    // A quarter of the way: 0 + 0.25 * 255 = 63.75, and 100 - 0.25 * 100 = 75.
    EXPECT_EQ(from, ofColor(63.75f, 75, 175, 63.75f));
}

TEST(ColorTest, HexAndNamedColours) {
    EXPECT_EQ(ofColor::fromHex(0x12ab34), ofColor(0x12, 0xab, 0x34));
    EXPECT_EQ(ofColor::fromHex(0xff8000, 10).a, 10);
    EXPECT_EQ(ofColor(1, 2, 3).getHex(), 0x010203);
    EXPECT_EQ(ofColor::red, ofColor(255, 0, 0));
    EXPECT_EQ(ofColor::white, ofColor(255));
    EXPECT_EQ(ofColor::black, ofColor(0));
}

TEST(ColorTest, HsbReadsNonFiniteInputsAsZeroOrTheirBound) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float hue, saturation, brightness;
        ofColor rgb;
    };
    // A NaN or infinite hue reads as 0, red. NaN saturation reads as 0, white, and NaN brightness
    // as 0, black. Infinite saturation and brightness clamp to 255, and -inf saturation to 0.
    const Case cases[] = {{nan, 255, 255, ofColor::red},      {inf, 255, 255, ofColor::red},
                          {-inf, 255, 255, ofColor::red},     {85, nan, 255, ofColor::white},
                          {85, 255, nan, ofColor::black},     {85, inf, inf, ofColor::green},
                          {85, -inf, 255, ofColor::white}};
    for (const Case& c : cases) {
        EXPECT_EQ(ofColor::fromHsb(c.hue, c.saturation, c.brightness), c.rgb)
            << c.hue << "," << c.saturation << "," << c.brightness;
    }
}
