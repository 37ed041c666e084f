#include "ofGraphics.h"

#include <vector>

#include "ofBaseRenderer.h"
#include "ofMesh.h"

namespace {
// The drawing layer's state. Drawing happens on the main thread only (the frame loop's thread), so
// nothing here is locked.
struct GraphicsState {
    // Every drawing call below goes to it, through the renderer interface.
    std::shared_ptr<ofBaseRenderer> renderer;
    // The corners given since ofBeginShape.
    std::vector<ofPoint> shapeVertices;
};

GraphicsState& graphics() {
    static GraphicsState state;
    return state;
}

// The one way in to the current renderer; without one, drawing does nothing.
template <class F>
void withRenderer(F&& f) {
    if (ofBaseRenderer* renderer = graphics().renderer.get()) f(*renderer);
}
}  // namespace

void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer, bool setDefaults) {
    graphics().renderer = std::move(renderer);
    if (setDefaults && graphics().renderer) {
        graphics().renderer->setupGraphicDefaults();
        graphics().renderer->setupDefaultStyle();
    }
}

std::shared_ptr<ofBaseRenderer>& ofGetCurrentRenderer() { return graphics().renderer; }

void ofBackground(float gray, float alpha) { ofBackground(ofColor(gray, alpha)); }
void ofBackground(float red, float green, float blue, float alpha) { ofBackground(ofColor(red, green, blue, alpha)); }
void ofBackground(const ofColor& color) {
    withRenderer([&](ofBaseRenderer& r) {
        r.setBackgroundColor(color);
        r.clear(color);
    });
}
void ofBackgroundHex(int hexColor, float alpha) { ofBackground(ofColor::fromHex(hexColor, alpha)); }
void ofClear(float gray, float alpha) { ofClear(ofColor(gray, alpha)); }
void ofClear(float red, float green, float blue, float alpha) { ofClear(ofColor(red, green, blue, alpha)); }
void ofClear(const ofColor& color) {
    withRenderer([&](ofBaseRenderer& r) { r.clear(color); });
}
void ofSetBackgroundAuto(bool automatic) {
    withRenderer([&](ofBaseRenderer& r) { r.setBackgroundAuto(automatic); });
}
bool ofGetBackgroundAuto() {
    bool automatic = true;
    withRenderer([&](ofBaseRenderer& r) { automatic = r.getBackgroundAuto(); });
    return automatic;
}
ofColor ofGetBackground() {
    ofColor background(200, 200, 200, 255);
    withRenderer([&](ofBaseRenderer& r) { background = r.getBackgroundColor(); });
    return background;
}

void ofSetColor(float gray) { ofSetColor(ofColor(gray)); }
void ofSetColor(float red, float green, float blue) { ofSetColor(ofColor(red, green, blue)); }
void ofSetColor(float red, float green, float blue, float alpha) { ofSetColor(ofColor(red, green, blue, alpha)); }
void ofSetColor(const ofColor& color) {
    withRenderer([&](ofBaseRenderer& r) { r.setColor(color); });
}
void ofSetColor(const ofColor& color, float alpha) { ofSetColor(ofColor(color, alpha)); }
void ofSetHexColor(int hexColor) { ofSetColor(ofColor::fromHex(hexColor)); }
void ofFill() {
    withRenderer([](ofBaseRenderer& r) { r.setFillMode(OF_FILLED); });
}
void ofNoFill() {
    withRenderer([](ofBaseRenderer& r) { r.setFillMode(OF_OUTLINE); });
}
bool ofGetFill() {
    bool filled = true;
    withRenderer([&](ofBaseRenderer& r) { filled = r.getFillMode() == OF_FILLED; });
    return filled;
}
void ofSetLineWidth(float width) {
    withRenderer([&](ofBaseRenderer& r) { r.setLineWidth(width); });
}
void ofSetCircleResolution(int resolution) {
    withRenderer([&](ofBaseRenderer& r) { r.setCircleResolution(resolution); });
}
void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }
void ofDisableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_DISABLED); }
void ofEnableBlendMode(ofBlendMode mode) {
    withRenderer([&](ofBaseRenderer& r) { r.setBlendMode(mode); });
}
void ofPushStyle() {
    withRenderer([](ofBaseRenderer& r) { r.pushStyle(); });
}
void ofPopStyle() {
    withRenderer([](ofBaseRenderer& r) { r.popStyle(); });
}

void ofCircle(float x, float y, float radius) { ofCircle(x, y, 0, radius); }
void ofCircle(float x, float y, float z, float radius) {
    withRenderer([&](ofBaseRenderer& r) { r.drawCircle(x, y, z, radius); });
}
void ofCircle(const ofPoint& center, float radius) { ofCircle(center.x, center.y, center.z, radius); }
void ofEllipse(float x, float y, float width, float height) { ofEllipse(x, y, 0, width, height); }
void ofEllipse(float x, float y, float z, float width, float height) {
    withRenderer([&](ofBaseRenderer& r) { r.drawEllipse(x, y, z, width, height); });
}
void ofEllipse(const ofPoint& center, float width, float height) {
    ofEllipse(center.x, center.y, center.z, width, height);
}
void ofRect(float x, float y, float width, float height) { ofRect(x, y, 0, width, height); }
void ofRect(float x, float y, float z, float width, float height) {
    withRenderer([&](ofBaseRenderer& r) { r.drawRect(x, y, z, width, height); });
}
void ofRect(const ofPoint& corner, float width, float height) { ofRect(corner.x, corner.y, corner.z, width, height); }
void ofLine(float x1, float y1, float x2, float y2) { ofLine(ofPoint(x1, y1), ofPoint(x2, y2)); }
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    ofLine(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2));
}
void ofLine(const ofPoint& from, const ofPoint& to) {
    withRenderer([&](ofBaseRenderer& r) { r.drawLine(from, to); });
}
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofTriangle(ofPoint(x1, y1), ofPoint(x2, y2), ofPoint(x3, y3));
}
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3) {
    ofTriangle(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2), ofPoint(x3, y3, z3));
}
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c) {
    withRenderer([&](ofBaseRenderer& r) { r.drawTriangle(a, b, c); });
}
void ofBeginShape() { graphics().shapeVertices.clear(); }
void ofVertex(float x, float y) { graphics().shapeVertices.emplace_back(x, y); }
void ofVertex(float x, float y, float z) { graphics().shapeVertices.emplace_back(x, y, z); }
void ofVertex(const ofPoint& point) { graphics().shapeVertices.push_back(point); }
void ofEndShape(bool close) {
    std::vector<ofPoint>& vertices = graphics().shapeVertices;
    withRenderer([&](ofBaseRenderer& r) { r.drawPolygon(vertices, close); });
    vertices.clear();
}

void ofPushMatrix() {
    withRenderer([](ofBaseRenderer& r) { r.pushMatrix(); });
}
void ofPopMatrix() {
    withRenderer([](ofBaseRenderer& r) { r.popMatrix(); });
}
void ofTranslate(float x, float y, float z) {
    withRenderer([&](ofBaseRenderer& r) { r.translate(x, y, z); });
}
void ofTranslate(const ofPoint& offset) { ofTranslate(offset.x, offset.y, offset.z); }
void ofRotate(float degrees) { ofRotateZ(degrees); }
void ofRotate(float degrees, float axisX, float axisY, float axisZ) {
    withRenderer([&](ofBaseRenderer& r) { r.rotate(degrees, axisX, axisY, axisZ); });
}
void ofRotateX(float degrees) { ofRotate(degrees, 1, 0, 0); }
void ofRotateY(float degrees) { ofRotate(degrees, 0, 1, 0); }
void ofRotateZ(float degrees) { ofRotate(degrees, 0, 0, 1); }
void ofScale(float x, float y, float z) {
    withRenderer([&](ofBaseRenderer& r) { r.scale(x, y, z); });
}

void ofDrawBitmapString(const std::string& text, float x, float y) { ofDrawBitmapString(text, ofPoint(x, y)); }
void ofDrawBitmapString(const std::string& text, const ofPoint& position) {
    withRenderer([&](ofBaseRenderer& r) { r.drawString(text, position); });
}

// Meshes draw here too, so that this file stays the one place that reaches the renderer.
void ofMesh::draw() const {
    withRenderer([this](ofBaseRenderer& r) { r.drawMesh(*this, false); });
}
void ofMesh::drawWireframe() const {
    withRenderer([this](ofBaseRenderer& r) { r.drawMesh(*this, true); });
}
