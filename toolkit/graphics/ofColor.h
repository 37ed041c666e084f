#pragma once
// An 8-bit RGBA colour.
class ofColor {
public:
    unsigned char r = 255, g = 255, b = 255, a = 255;

    ofColor() = default;
    ofColor(float gray, float alpha = 255) : ofColor(gray, gray, gray, alpha) {}
    ofColor(float red, float green, float blue, float alpha = 255)
        : r(clampComponent(red)), g(clampComponent(green)), b(clampComponent(blue)), a(clampComponent(alpha)) {}
    ofColor(const ofColor& color, float alpha) : r(color.r), g(color.g), b(color.b), a(clampComponent(alpha)) {}

    void set(float red, float green, float blue, float alpha = 255) { *this = ofColor(red, green, blue, alpha); }
    bool operator==(const ofColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor& c) const { return !(*this == c); }

private:
    static unsigned char clampComponent(float v) {
        return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5f));
    }
};
