/*
 * Implements ofColor's conversions: hex packs RGB as 0xRRGGBB, and HSB uses the 0-255 scale for
 * all three values, with hue split into six 42.5-wide sectors. The single-value HSB setters read
 * the current hue, saturation and brightness back from RGB and rebuild through setHsb, so every
 * change passes through byte clamping and rounding.
 */
#include "ofColor.h"

#include <algorithm>
#include <cmath>

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    ofColor c;
    c.setHsb(hue, saturation, brightness, alpha);
    return c;
}

ofColor ofColor::fromHex(int hexColor, float alpha) {
    ofColor c;
    c.setHex(hexColor, alpha);
    return c;
}

void ofColor::setHex(int hexColor, float alpha) {
    *this = ofColor((hexColor >> 16) & 0xff, (hexColor >> 8) & 0xff, hexColor & 0xff, alpha);
}

// Alpha is not packed: getHex after setHex(x, a) gives x masked to 24 bits, whatever a was.
int ofColor::getHex() const { return (r << 16) | (g << 8) | b; }

// Hue runs 0-255 around the circle (255 meets 0 again), like the other components.
// A hue that is not finite, and a NaN saturation or brightness, read as 0.
void ofColor::setHsb(float hue, float saturation, float brightness, float alpha) {
    auto component = [](float x) { return std::isnan(x) ? 0.f : std::clamp(x, 0.f, 255.f); };
    hue = std::isfinite(hue) ? std::fmod(hue, 255.f) : 0.f;
    // fmod keeps the sign, so -10 becomes 245.
    if (hue < 0) hue += 255.f;
    float s = component(saturation) / 255.f;
    float v = component(brightness);
    float sector = hue / 255.f * 6.f;
    // The % 6 catches a sector of exactly 6, which hue + 255 can round to when hue was a tiny
    // negative.
    int i = static_cast<int>(sector) % 6;
    float f = sector - std::floor(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // Hue 85 at full saturation and brightness gives sector 2 and f 0, so row {p, v, t} yields (0,
    // 255, 0).
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    *this = ofColor(rgb[i][0], rgb[i][1], rgb[i][2], alpha);
}

void ofColor::setHsb(float hue, float saturation, float brightness) { setHsb(hue, saturation, brightness, a); }
// A gray has saturation 0, so setHue on it leaves it gray.
void ofColor::setHue(float hue) { setHsb(hue, getSaturation(), getBrightness()); }
void ofColor::setSaturation(float saturation) { setHsb(getHue(), saturation, getBrightness()); }
void ofColor::setBrightness(float brightness) { setHsb(getHue(), getSaturation(), brightness); }

float ofColor::getBrightness() const { return std::max({r, g, b}); }

float ofColor::getSaturation() const {
    float max = getBrightness();
    // Black returns 0 rather than dividing by zero.
    return max == 0 ? 0 : (max - std::min({r, g, b})) / max * 255.f;
}

float ofColor::getHue() const {
    float max = getBrightness(), min = std::min({r, g, b});
    if (max == min) return 0;
    float d = max - min, h;
    if (max == r) {
        h = (g - b) / d;
    } else if (max == g) {
        h = 2 + (b - r) / d;
    } else {
        // h counts sectors: pure blue (0, 0, 255) gives 4, then 4 / 6 * 255 = 170.
        h = 4 + (r - g) / d;
    }
    // Red maximum with more blue than green gives h below 0: (255, 0, 128) gives about -0.5,
    // wrapped to 5.5, about 234.
    if (h < 0) h += 6;
    return h / 6.f * 255.f;
}

float ofColor::getLightness() const { return (r + g + b) / 3.f; }

ofColor& ofColor::lerp(const ofColor& target, float amount) {
    auto mix = [amount](float from, float to) { return from + (to - from) * amount; };
    *this = ofColor(mix(r, target.r), mix(g, target.g), mix(b, target.b), mix(a, target.a));
    return *this;
}

ofColor ofColor::getLerped(const ofColor& target, float amount) const { return ofColor(*this).lerp(target, amount); }
ofColor ofColor::getInverted() const { return ofColor(255 - r, 255 - g, 255 - b, a); }
ofColor& ofColor::invert() { return *this = getInverted(); }

const ofColor ofColor::white(255), ofColor::gray(128), ofColor::black(0), ofColor::red(255, 0, 0),
    ofColor::green(0, 255, 0), ofColor::blue(0, 0, 255), ofColor::cyan(0, 255, 255), ofColor::magenta(255, 0, 255),
    ofColor::yellow(255, 255, 0), ofColor::orange(255, 165, 0), ofColor::pink(255, 192, 203),
    ofColor::purple(128, 0, 128), ofColor::brown(165, 42, 42), ofColor::navy(0, 0, 128), ofColor::teal(0, 128, 128),
    ofColor::olive(128, 128, 0), ofColor::maroon(128, 0, 0), ofColor::lime(50, 205, 50),
    ofColor::gold(255, 215, 0), ofColor::silver(192, 192, 192), ofColor::skyBlue(135, 206, 235),
    ofColor::salmon(250, 128, 114), ofColor::violet(238, 130, 238), ofColor::indigo(75, 0, 130),
    ofColor::coral(255, 127, 80), ofColor::turquoise(64, 224, 208), ofColor::beige(245, 245, 220),
    ofColor::chocolate(210, 105, 30), ofColor::crimson(220, 20, 60), ofColor::darkGreen(0, 100, 0),
    ofColor::darkBlue(0, 0, 139), ofColor::darkRed(139, 0, 0), ofColor::darkGray(169, 169, 169),
    ofColor::lightGray(211, 211, 211), ofColor::lightBlue(173, 216, 230), ofColor::lightGreen(144, 238, 144),
    ofColor::lightPink(255, 182, 193);
