/*
 * Stores a byte per channel; every constructor and arithmetic operator routes floats through
 * clampComponent, so out-of-range results saturate rather than wrap.
 */
#pragma once
// An 8-bit RGBA colour, with hue/saturation/brightness on the same 0-255 scale.
class ofColor {
public:
    unsigned char r = 255, g = 255, b = 255, a = 255;

    ofColor() = default;
    // With two arguments only this overload fits: ofColor(128, 0) is gray 128 with alpha 0, not
    // red and green.
    ofColor(float gray, float alpha = 255) : ofColor(gray, gray, gray, alpha) {}
    ofColor(float red, float green, float blue, float alpha = 255)
        : r(clampComponent(red)), g(clampComponent(green)), b(clampComponent(blue)), a(clampComponent(alpha)) {}
    ofColor(const ofColor& color, float alpha) : r(color.r), g(color.g), b(color.b), a(clampComponent(alpha)) {}

    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255);
    static ofColor fromHex(int hexColor, float alpha = 255);

    void set(float red, float green, float blue, float alpha = 255) { *this = ofColor(red, green, blue, alpha); }
    void set(float gray, float alpha = 255) { *this = ofColor(gray, alpha); }
    void setHex(int hexColor, float alpha = 255);
    int getHex() const;
    void setHsb(float hue, float saturation, float brightness, float alpha);
    void setHsb(float hue, float saturation, float brightness);
    void setHue(float hue);
    void setSaturation(float saturation);
    void setBrightness(float brightness);
    float getHue() const;
    float getSaturation() const;
    float getBrightness() const;
    float getLightness() const;
    ofColor& lerp(const ofColor& target, float amount);
    ofColor getLerped(const ofColor& target, float amount) const;
    ofColor getInverted() const;
    ofColor& invert();

    bool operator==(const ofColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor& c) const { return !(*this == c); }
    // Sums and differences are taken in int and clamped, so 200 + 100 gives 255 and 50 - 100 gives
    // 0; alpha stays this colour's.
    ofColor operator+(const ofColor& c) const { return ofColor(r + c.r, g + c.g, b + c.b, a); }
    ofColor operator-(const ofColor& c) const { return ofColor(r - c.r, g - c.g, b - c.b, a); }
    ofColor operator*(float f) const { return ofColor(r * f, g * f, b * f, a); }
    // Dividing by 0 yields 255 for nonzero channels and 0 for zero ones, since 0 / 0 is NaN.
    ofColor operator/(float f) const { return ofColor(r / f, g / f, b / f, a); }

    static const ofColor white, gray, black, red, green, blue, cyan, magenta, yellow, orange, pink, purple, brown,
        navy, teal, olive, maroon, lime, gold, silver, skyBlue, salmon, violet, indigo, coral, turquoise, beige,
        chocolate, crimson, darkGreen, darkBlue, darkRed, darkGray, lightGray, lightBlue, lightGreen, lightPink;

private:
    static unsigned char clampComponent(float v) {
        if (!(v > 0)) return 0;  // NaN too: converting it to a byte is undefined
        // Adding 0.5 before truncating rounds to nearest: 127.5 becomes 128, 127.4 becomes 127.
        return static_cast<unsigned char>(v > 255 ? 255 : v + 0.5f);
    }
};
