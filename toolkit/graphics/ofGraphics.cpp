#include "ofGraphics.h"

#include <vector>

#include "ofBaseRenderer.h"
#include "ofGLProgrammableRenderer.h"

namespace {
std::vector<ofPoint> shapeVertices;

// Drawing needs the programmable renderer; with any other renderer current, drawing calls do nothing.
template <class F>
void draw(const char* call, F&& f) {
    ofRequireDrawingThread(call);
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) f(*renderer);
}

template <class F>
void changeStyle(const char* call, F&& f) {
    draw(call, [&](ofGLProgrammableRenderer& r) { f(r.style()); });
}

// The current renderer, for the calls that any renderer answers.
ofBaseRenderer& renderer(const char* call) {
    ofRequireDrawingThread(call);
    return *ofGetCurrentRenderer();
}
}  // namespace

void ofBackground(float gray, float alpha) { ofBackground(ofColor(gray, alpha)); }
void ofBackground(float red, float green, float blue, float alpha) { ofBackground(ofColor(red, green, blue, alpha)); }
void ofBackground(const ofColor& color) {
    ofBaseRenderer& current = renderer("ofBackground");
    current.setBackgroundColor(color);
    current.clear(color);
}
void ofBackgroundHex(int hexColor, float alpha) {
    ofRequireDrawingThread("ofBackgroundHex");
    ofBackground(ofColor::fromHex(hexColor, alpha));
}
void ofClear(float gray, float alpha) { ofClear(ofColor(gray, alpha)); }
void ofClear(float red, float green, float blue, float alpha) { ofClear(ofColor(red, green, blue, alpha)); }
void ofClear(const ofColor& color) { renderer("ofClear").clear(color); }
void ofSetBackgroundAuto(bool automatic) { renderer("ofSetBackgroundAuto").setBackgroundAuto(automatic); }
bool ofGetBackgroundAuto() { return renderer("ofGetBackgroundAuto").getBackgroundAuto(); }
ofColor ofGetBackground() { return renderer("ofGetBackground").getBackgroundColor(); }

void ofSetColor(float gray) { ofSetColor(ofColor(gray)); }
void ofSetColor(float red, float green, float blue) { ofSetColor(ofColor(red, green, blue)); }
void ofSetColor(float red, float green, float blue, float alpha) { ofSetColor(ofColor(red, green, blue, alpha)); }
void ofSetColor(const ofColor& color) {
    changeStyle("ofSetColor", [&](ofStyle& s) { s.color = color; });
}
void ofSetColor(const ofColor& color, float alpha) { ofSetColor(ofColor(color, alpha)); }
void ofSetHexColor(int hexColor) {
    ofRequireDrawingThread("ofSetHexColor");
    ofSetColor(ofColor::fromHex(hexColor));
}
void ofFill() {
    changeStyle("ofFill", [](ofStyle& s) { s.fill = OF_FILLED; });
}
void ofNoFill() {
    changeStyle("ofNoFill", [](ofStyle& s) { s.fill = OF_OUTLINE; });
}
bool ofGetFill() {
    bool filled = true;
    draw("ofGetFill", [&](ofGLProgrammableRenderer& r) { filled = r.style().fill == OF_FILLED; });
    return filled;
}
void ofSetLineWidth(float width) {
    changeStyle("ofSetLineWidth", [&](ofStyle& s) { s.lineWidth = width; });
}
void ofSetCircleResolution(int resolution) {
    changeStyle("ofSetCircleResolution", [&](ofStyle& s) { s.circleResolution = resolution; });
}
void ofEnableAlphaBlending() {
    ofRequireDrawingThread("ofEnableAlphaBlending");
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
}
void ofDisableAlphaBlending() {
    ofRequireDrawingThread("ofDisableAlphaBlending");
    ofEnableBlendMode(OF_BLENDMODE_DISABLED);
}
void ofEnableBlendMode(ofBlendMode mode) {
    changeStyle("ofEnableBlendMode", [&](ofStyle& s) { s.blendMode = mode; });
}
void ofPushStyle() {
    draw("ofPushStyle", [](ofGLProgrammableRenderer& r) { r.pushStyle(); });
}
void ofPopStyle() {
    draw("ofPopStyle", [](ofGLProgrammableRenderer& r) { r.popStyle(); });
}

void ofCircle(float x, float y, float radius) { ofCircle(x, y, 0, radius); }
void ofCircle(float x, float y, float z, float radius) {
    draw("ofCircle", [&](ofGLProgrammableRenderer& r) { r.drawCircle(x, y, z, radius); });
}
void ofCircle(const ofPoint& center, float radius) { ofCircle(center.x, center.y, center.z, radius); }
void ofEllipse(float x, float y, float width, float height) { ofEllipse(x, y, 0, width, height); }
void ofEllipse(float x, float y, float z, float width, float height) {
    draw("ofEllipse", [&](ofGLProgrammableRenderer& r) { r.drawEllipse(x, y, z, width, height); });
}
void ofEllipse(const ofPoint& center, float width, float height) {
    ofEllipse(center.x, center.y, center.z, width, height);
}
void ofRect(float x, float y, float width, float height) { ofRect(x, y, 0, width, height); }
void ofRect(float x, float y, float z, float width, float height) {
    draw("ofRect", [&](ofGLProgrammableRenderer& r) { r.drawRect(x, y, z, width, height); });
}
void ofRect(const ofPoint& corner, float width, float height) { ofRect(corner.x, corner.y, corner.z, width, height); }
void ofLine(float x1, float y1, float x2, float y2) { ofLine(ofPoint(x1, y1), ofPoint(x2, y2)); }
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    ofLine(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2));
}
void ofLine(const ofPoint& from, const ofPoint& to) {
    draw("ofLine", [&](ofGLProgrammableRenderer& r) { r.drawLine(from, to); });
}
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofTriangle(ofPoint(x1, y1), ofPoint(x2, y2), ofPoint(x3, y3));
}
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3) {
    ofTriangle(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2), ofPoint(x3, y3, z3));
}
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c) {
    draw("ofTriangle", [&](ofGLProgrammableRenderer& r) { r.drawTriangle(a, b, c); });
}
void ofBeginShape() {
    ofRequireDrawingThread("ofBeginShape");
    shapeVertices.clear();
}
void ofVertex(float x, float y) { ofVertex(ofPoint(x, y)); }
void ofVertex(float x, float y, float z) { ofVertex(ofPoint(x, y, z)); }
void ofVertex(const ofPoint& point) {
    ofRequireDrawingThread("ofVertex");
    shapeVertices.push_back(point);
}
void ofEndShape(bool close) {
    draw("ofEndShape", [&](ofGLProgrammableRenderer& r) { r.drawPolygon(shapeVertices, close); });
    shapeVertices.clear();
}

void ofPushMatrix() {
    draw("ofPushMatrix", [](ofGLProgrammableRenderer& r) { r.pushMatrix(); });
}
void ofPopMatrix() {
    draw("ofPopMatrix", [](ofGLProgrammableRenderer& r) { r.popMatrix(); });
}
void ofTranslate(float x, float y, float z) {
    draw("ofTranslate", [&](ofGLProgrammableRenderer& r) { r.translate(x, y, z); });
}
void ofTranslate(const ofPoint& offset) { ofTranslate(offset.x, offset.y, offset.z); }
void ofRotate(float degrees) { ofRotate(degrees, 0, 0, 1); }
void ofRotate(float degrees, float axisX, float axisY, float axisZ) {
    draw("ofRotate", [&](ofGLProgrammableRenderer& r) { r.rotate(degrees, axisX, axisY, axisZ); });
}
void ofRotateX(float degrees) {
    ofRequireDrawingThread("ofRotateX");
    ofRotate(degrees, 1, 0, 0);
}
void ofRotateY(float degrees) {
    ofRequireDrawingThread("ofRotateY");
    ofRotate(degrees, 0, 1, 0);
}
void ofRotateZ(float degrees) {
    ofRequireDrawingThread("ofRotateZ");
    ofRotate(degrees, 0, 0, 1);
}
void ofScale(float x, float y, float z) {
    draw("ofScale", [&](ofGLProgrammableRenderer& r) { r.scale(x, y, z); });
}

void ofDrawBitmapString(const std::string& text, float x, float y) { ofDrawBitmapString(text, ofPoint(x, y)); }
void ofDrawBitmapString(const std::string& text, const ofPoint& position) {
    draw("ofDrawBitmapString", [&](ofGLProgrammableRenderer& r) { r.drawString(text, position); });
}
