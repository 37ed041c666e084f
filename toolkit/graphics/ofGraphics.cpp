#include "ofGraphics.h"

#include <vector>

#include "ofBaseRenderer.h"
#include "ofGLProgrammableRenderer.h"

namespace {
std::vector<ofPoint> shapeVertices;

// Drawing needs the programmable renderer; with any other renderer current, drawing calls do nothing.
template <class F>
void draw(F&& f) {
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) f(*renderer);
}

template <class F>
void changeStyle(F&& f) {
    draw([&](ofGLProgrammableRenderer& r) { f(r.style()); });
}
}  // namespace

void ofBackground(float gray, float alpha) { ofBackground(ofColor(gray, alpha)); }
void ofBackground(float red, float green, float blue, float alpha) { ofBackground(ofColor(red, green, blue, alpha)); }
void ofBackground(const ofColor& color) {
    ofBaseRenderer& renderer = *ofGetCurrentRenderer();
    renderer.setBackgroundColor(color);
    renderer.clear(color);
}
void ofBackgroundHex(int hexColor, float alpha) { ofBackground(ofColor::fromHex(hexColor, alpha)); }
void ofClear(float gray, float alpha) { ofClear(ofColor(gray, alpha)); }
void ofClear(float red, float green, float blue, float alpha) { ofClear(ofColor(red, green, blue, alpha)); }
void ofClear(const ofColor& color) { ofGetCurrentRenderer()->clear(color); }
void ofSetBackgroundAuto(bool automatic) { ofGetCurrentRenderer()->setBackgroundAuto(automatic); }
bool ofGetBackgroundAuto() { return ofGetCurrentRenderer()->getBackgroundAuto(); }
ofColor ofGetBackground() { return ofGetCurrentRenderer()->getBackgroundColor(); }

void ofSetColor(float gray) { ofSetColor(ofColor(gray)); }
void ofSetColor(float red, float green, float blue) { ofSetColor(ofColor(red, green, blue)); }
void ofSetColor(float red, float green, float blue, float alpha) { ofSetColor(ofColor(red, green, blue, alpha)); }
void ofSetColor(const ofColor& color) {
    changeStyle([&](ofStyle& s) { s.color = color; });
}
void ofSetColor(const ofColor& color, float alpha) { ofSetColor(ofColor(color, alpha)); }
void ofSetHexColor(int hexColor) { ofSetColor(ofColor::fromHex(hexColor)); }
void ofFill() {
    changeStyle([](ofStyle& s) { s.fill = OF_FILLED; });
}
void ofNoFill() {
    changeStyle([](ofStyle& s) { s.fill = OF_OUTLINE; });
}
bool ofGetFill() {
    bool filled = true;
    draw([&](ofGLProgrammableRenderer& r) { filled = r.style().fill == OF_FILLED; });
    return filled;
}
void ofSetLineWidth(float width) {
    changeStyle([&](ofStyle& s) { s.lineWidth = width; });
}
void ofSetCircleResolution(int resolution) {
    changeStyle([&](ofStyle& s) { s.circleResolution = resolution; });
}
void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }
void ofDisableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_DISABLED); }
void ofEnableBlendMode(ofBlendMode mode) {
    changeStyle([&](ofStyle& s) { s.blendMode = mode; });
}
void ofPushStyle() {
    draw([](ofGLProgrammableRenderer& r) { r.pushStyle(); });
}
void ofPopStyle() {
    draw([](ofGLProgrammableRenderer& r) { r.popStyle(); });
}

void ofCircle(float x, float y, float radius) { ofCircle(x, y, 0, radius); }
void ofCircle(float x, float y, float z, float radius) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawCircle(x, y, z, radius); });
}
void ofCircle(const ofPoint& center, float radius) { ofCircle(center.x, center.y, center.z, radius); }
void ofEllipse(float x, float y, float width, float height) { ofEllipse(x, y, 0, width, height); }
void ofEllipse(float x, float y, float z, float width, float height) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawEllipse(x, y, z, width, height); });
}
void ofEllipse(const ofPoint& center, float width, float height) {
    ofEllipse(center.x, center.y, center.z, width, height);
}
void ofRect(float x, float y, float width, float height) { ofRect(x, y, 0, width, height); }
void ofRect(float x, float y, float z, float width, float height) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawRect(x, y, z, width, height); });
}
void ofRect(const ofPoint& corner, float width, float height) { ofRect(corner.x, corner.y, corner.z, width, height); }
void ofLine(float x1, float y1, float x2, float y2) { ofLine(ofPoint(x1, y1), ofPoint(x2, y2)); }
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    ofLine(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2));
}
void ofLine(const ofPoint& from, const ofPoint& to) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawLine(from, to); });
}
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofTriangle(ofPoint(x1, y1), ofPoint(x2, y2), ofPoint(x3, y3));
}
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3) {
    ofTriangle(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2), ofPoint(x3, y3, z3));
}
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawTriangle(a, b, c); });
}
void ofBeginShape() { shapeVertices.clear(); }
void ofVertex(float x, float y) { shapeVertices.emplace_back(x, y); }
void ofVertex(float x, float y, float z) { shapeVertices.emplace_back(x, y, z); }
void ofVertex(const ofPoint& point) { shapeVertices.push_back(point); }
void ofEndShape(bool close) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawPolygon(shapeVertices, close); });
    shapeVertices.clear();
}

void ofPushMatrix() {
    draw([](ofGLProgrammableRenderer& r) { r.pushMatrix(); });
}
void ofPopMatrix() {
    draw([](ofGLProgrammableRenderer& r) { r.popMatrix(); });
}
void ofTranslate(float x, float y, float z) {
    draw([&](ofGLProgrammableRenderer& r) { r.translate(x, y, z); });
}
void ofTranslate(const ofPoint& offset) { ofTranslate(offset.x, offset.y, offset.z); }
void ofRotate(float degrees) { ofRotateZ(degrees); }
void ofRotate(float degrees, float axisX, float axisY, float axisZ) {
    draw([&](ofGLProgrammableRenderer& r) { r.rotate(degrees, axisX, axisY, axisZ); });
}
void ofRotateX(float degrees) { ofRotate(degrees, 1, 0, 0); }
void ofRotateY(float degrees) { ofRotate(degrees, 0, 1, 0); }
void ofRotateZ(float degrees) { ofRotate(degrees, 0, 0, 1); }
void ofScale(float x, float y, float z) {
    draw([&](ofGLProgrammableRenderer& r) { r.scale(x, y, z); });
}

void ofDrawBitmapString(const std::string& text, float x, float y) { ofDrawBitmapString(text, ofPoint(x, y)); }
void ofDrawBitmapString(const std::string& text, const ofPoint& position) {
    draw([&](ofGLProgrammableRenderer& r) { r.drawString(text, position); });
}
