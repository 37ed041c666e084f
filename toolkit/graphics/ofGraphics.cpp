/*
 * Implements the global drawing calls as thin forwards to one shared renderer held in a lazily
 * built state object. Each call first checks it runs on the main thread, then does nothing when no
 * renderer is installed, so only the thread check can fail. Convenience overloads build an ofColor
 * or ofPoint and call their full form; the shape calls gather corners here and hand them to the
 * renderer as one polygon at ofEndShape.
 */
#include "ofGraphics.h"

#include <stdexcept>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofMesh.h"
#include "ofUtils.h"

namespace {
// The drawing layer's state. Drawing happens on the main thread only (the frame loop's thread), so
// nothing here is locked.
struct GraphicsState {
    // Every drawing call below goes to it, through the renderer interface.
    std::shared_ptr<ofBaseRenderer> renderer;
    // The corners given since ofBeginShape.
    std::vector<ofPoint> shapeVertices;
};

// Built on first call and kept for the program's life.
GraphicsState& graphics() {
    static GraphicsState state;
    return state;
}

// The one way in to the current renderer: only from the main thread, and without one, drawing does
// nothing.
template <class F>
void withRenderer(const char* call, F&& f) {
    // The thread check comes first, so a wrong-thread call throws even when no renderer is set.
    ofRequireDrawingThread(call);
    // A null renderer skips f, which is why the getters below start from defaults.
    if (ofBaseRenderer* renderer = graphics().renderer.get()) f(*renderer);
}
}  // namespace

// The old renderer is released here unless another owner holds it; a null renderer is accepted and
// skips the defaults, and from then on drawing does nothing.
void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer, bool setDefaults) {
    graphics().renderer = std::move(renderer);
    if (setDefaults && graphics().renderer) {
        graphics().renderer->setupGraphicDefaults();
        graphics().renderer->setupDefaultStyle();
    }
}

// Returned by reference, so assigning through it swaps the renderer without running
// setupGraphicDefaults or setupDefaultStyle.
std::shared_ptr<ofBaseRenderer>& ofGetCurrentRenderer() { return graphics().renderer; }

void ofRequireDrawingThread(const char* call) {
    // The message starts with the call's name, as in "ofCircle: drawing happens on the main
    // thread".
    if (!ofIsMainThread()) throw std::runtime_error(std::string(call) + ": drawing happens on the main thread");
}

void ofBackground(float gray, float alpha) { ofBackground(ofColor(gray, alpha)); }
void ofBackground(float red, float green, float blue, float alpha) { ofBackground(ofColor(red, green, blue, alpha)); }
// The colour is stored for later frames before the clear, both in one renderer visit.
void ofBackground(const ofColor& color) {
    withRenderer("ofBackground", [&](ofBaseRenderer& r) {
        r.setBackgroundColor(color);
        r.clear(color);
    });
}
void ofBackgroundHex(int hexColor, float alpha) {
    // Checked here as well as in ofBackground so that the error names ofBackgroundHex, and before
    // fromHex does any work.
    ofRequireDrawingThread("ofBackgroundHex");
    ofBackground(ofColor::fromHex(hexColor, alpha));
}
void ofClear(float gray, float alpha) { ofClear(ofColor(gray, alpha)); }
void ofClear(float red, float green, float blue, float alpha) { ofClear(ofColor(red, green, blue, alpha)); }
// Unlike ofBackground, the colour is not stored, so automatic clearing of later frames keeps the
// old background.
void ofClear(const ofColor& color) {
    withRenderer("ofClear", [&](ofBaseRenderer& r) { r.clear(color); });
}
void ofSetBackgroundAuto(bool automatic) {
    withRenderer("ofSetBackgroundAuto", [&](ofBaseRenderer& r) { r.setBackgroundAuto(automatic); });
}
bool ofGetBackgroundAuto() {
    // Without a renderer this reports automatic clearing.
    bool automatic = true;
    withRenderer("ofGetBackgroundAuto", [&](ofBaseRenderer& r) { automatic = r.getBackgroundAuto(); });
    return automatic;
}
ofColor ofGetBackground() {
    // Returned when no renderer is installed.
    ofColor background(200, 200, 200, 255);
    withRenderer("ofGetBackground", [&](ofBaseRenderer& r) { background = r.getBackgroundColor(); });
    return background;
}

void ofSetColor(float gray) { ofSetColor(ofColor(gray)); }
void ofSetColor(float red, float green, float blue) { ofSetColor(ofColor(red, green, blue)); }
void ofSetColor(float red, float green, float blue, float alpha) { ofSetColor(ofColor(red, green, blue, alpha)); }
void ofSetColor(const ofColor& color) {
    withRenderer("ofSetColor", [&](ofBaseRenderer& r) { r.setColor(color); });
}
// Replaces alpha only, keeping the colour's RGB.
void ofSetColor(const ofColor& color, float alpha) { ofSetColor(ofColor(color, alpha)); }
void ofSetHexColor(int hexColor) {
    ofRequireDrawingThread("ofSetHexColor");
    ofSetColor(ofColor::fromHex(hexColor));
}
void ofFill() {
    withRenderer("ofFill", [](ofBaseRenderer& r) { r.setFillMode(OF_FILLED); });
}
void ofNoFill() {
    withRenderer("ofNoFill", [](ofBaseRenderer& r) { r.setFillMode(OF_OUTLINE); });
}
bool ofGetFill() {
    // Without a renderer this reports filled.
    bool filled = true;
    withRenderer("ofGetFill", [&](ofBaseRenderer& r) { filled = r.getFillMode() == OF_FILLED; });
    return filled;
}
void ofSetLineWidth(float width) {
    withRenderer("ofSetLineWidth", [&](ofBaseRenderer& r) { r.setLineWidth(width); });
}
void ofSetCircleResolution(int resolution) {
    withRenderer("ofSetCircleResolution", [&](ofBaseRenderer& r) { r.setCircleResolution(resolution); });
}
void ofEnableAlphaBlending() {
    // Checked before forwarding so a failure names this call rather than ofEnableBlendMode.
    ofRequireDrawingThread("ofEnableAlphaBlending");
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
}
void ofDisableAlphaBlending() {
    ofRequireDrawingThread("ofDisableAlphaBlending");
    ofEnableBlendMode(OF_BLENDMODE_DISABLED);
}
void ofEnableBlendMode(ofBlendMode mode) {
    withRenderer("ofEnableBlendMode", [&](ofBaseRenderer& r) { r.setBlendMode(mode); });
}
void ofPushStyle() {
    withRenderer("ofPushStyle", [](ofBaseRenderer& r) { r.pushStyle(); });
}
void ofPopStyle() {
    withRenderer("ofPopStyle", [](ofBaseRenderer& r) { r.popStyle(); });
}

// Overloads without z draw at z = 0.
void ofCircle(float x, float y, float radius) { ofCircle(x, y, 0, radius); }
void ofCircle(float x, float y, float z, float radius) {
    withRenderer("ofCircle", [&](ofBaseRenderer& r) { r.drawCircle(x, y, z, radius); });
}
void ofCircle(const ofPoint& center, float radius) { ofCircle(center.x, center.y, center.z, radius); }
void ofEllipse(float x, float y, float width, float height) { ofEllipse(x, y, 0, width, height); }
void ofEllipse(float x, float y, float z, float width, float height) {
    withRenderer("ofEllipse", [&](ofBaseRenderer& r) { r.drawEllipse(x, y, z, width, height); });
}
void ofEllipse(const ofPoint& center, float width, float height) {
    ofEllipse(center.x, center.y, center.z, width, height);
}
void ofRect(float x, float y, float width, float height) { ofRect(x, y, 0, width, height); }
void ofRect(float x, float y, float z, float width, float height) {
    withRenderer("ofRect", [&](ofBaseRenderer& r) { r.drawRect(x, y, z, width, height); });
}
void ofRect(const ofPoint& corner, float width, float height) { ofRect(corner.x, corner.y, corner.z, width, height); }
void ofLine(float x1, float y1, float x2, float y2) { ofLine(ofPoint(x1, y1), ofPoint(x2, y2)); }
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    ofLine(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2));
}
void ofLine(const ofPoint& from, const ofPoint& to) {
    withRenderer("ofLine", [&](ofBaseRenderer& r) { r.drawLine(from, to); });
}
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofTriangle(ofPoint(x1, y1), ofPoint(x2, y2), ofPoint(x3, y3));
}
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3) {
    ofTriangle(ofPoint(x1, y1, z1), ofPoint(x2, y2, z2), ofPoint(x3, y3, z3));
}
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c) {
    withRenderer("ofTriangle", [&](ofBaseRenderer& r) { r.drawTriangle(a, b, c); });
}
void ofBeginShape() {
    ofRequireDrawingThread("ofBeginShape");
    // Starts a fresh shape, dropping corners left by a shape that was never ended.
    graphics().shapeVertices.clear();
}
void ofVertex(float x, float y) { ofVertex(ofPoint(x, y)); }
void ofVertex(float x, float y, float z) { ofVertex(ofPoint(x, y, z)); }
void ofVertex(const ofPoint& point) {
    ofRequireDrawingThread("ofVertex");
    // Only the thread is checked, so corners gather even with no renderer; they wait for
    // ofEndShape.
    graphics().shapeVertices.push_back(point);
}
void ofEndShape(bool close) {
    // A reference, so the renderer reads the stored corners in place rather than a copy made here.
    std::vector<ofPoint>& vertices = graphics().shapeVertices;
    withRenderer("ofEndShape", [&](ofBaseRenderer& r) { r.drawPolygon(vertices, close); });
    // Cleared whether or not a renderer drew them; a wrong-thread throw from withRenderer leaves
    // them in place.
    vertices.clear();
}

void ofPushMatrix() {
    withRenderer("ofPushMatrix", [](ofBaseRenderer& r) { r.pushMatrix(); });
}
void ofPopMatrix() {
    withRenderer("ofPopMatrix", [](ofBaseRenderer& r) { r.popMatrix(); });
}
void ofTranslate(float x, float y, float z) {
    withRenderer("ofTranslate", [&](ofBaseRenderer& r) { r.translate(x, y, z); });
}
void ofTranslate(const ofPoint& offset) { ofTranslate(offset.x, offset.y, offset.z); }
// The thread is checked twice on this path, in ofRotateZ and again in the four-argument ofRotate.
void ofRotate(float degrees) { ofRotateZ(degrees); }
void ofRotate(float degrees, float axisX, float axisY, float axisZ) {
    withRenderer("ofRotate", [&](ofBaseRenderer& r) { r.rotate(degrees, axisX, axisY, axisZ); });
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
    withRenderer("ofScale", [&](ofBaseRenderer& r) { r.scale(x, y, z); });
}

void ofDrawBitmapString(const std::string& text, float x, float y) { ofDrawBitmapString(text, ofPoint(x, y)); }
void ofDrawBitmapString(const std::string& text, const ofPoint& position) {
    withRenderer("ofDrawBitmapString", [&](ofBaseRenderer& r) { r.drawString(text, position); });
}

// Meshes draw here too, so that this file stays the one place that reaches the renderer.
void ofMesh::draw() const {
    // false draws the mesh normally; drawWireframe passes true.
    withRenderer("ofMesh.draw", [this](ofBaseRenderer& r) { r.drawMesh(*this, false); });
}
void ofMesh::drawWireframe() const {
    withRenderer("ofMesh.drawWireframe", [this](ofBaseRenderer& r) { r.drawMesh(*this, true); });
}
