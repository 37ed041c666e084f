#pragma once
// The one interface between the drawing layer and a renderer: the frame loop brackets each frame with
// it, and every drawing call of ofGraphics.h and ofMesh reaches the current renderer through it.
// Coordinates are window coordinates (origin top left, y down), transformed by the renderer's matrix.
#include <memory>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofGraphicsConstants.h"
#include "ofVectorMath.h"

class ofMesh;

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;
    virtual const std::string& getType() const = 0;

    // Called once the window's OpenGL context is current.
    virtual void setup() = 0;
    virtual void setupGraphicDefaults() = 0;
    virtual void setupDefaultStyle() = 0;

    // Frame bracket: clears when automatic clearing is on; flushes pending drawing before the frame is shown.
    virtual void startRender(int width, int height);
    virtual void finishRender() = 0;

    void setBackgroundAuto(bool automatic) { backgroundAuto = automatic; }
    bool getBackgroundAuto() const { return backgroundAuto; }
    void setBackgroundColor(const ofColor& color) { background = color; }
    const ofColor& getBackgroundColor() const { return background; }
    virtual void clear(const ofColor& color);

    // Style: what the next shapes look like. A pop without a push leaves the style as it is.
    virtual void setColor(const ofColor& color) = 0;
    virtual void setFillMode(ofFillFlag fill) = 0;
    virtual ofFillFlag getFillMode() const = 0;
    virtual void setLineWidth(float width) = 0;
    virtual void setCircleResolution(int resolution) = 0;
    virtual void setBlendMode(ofBlendMode mode) = 0;
    virtual void pushStyle() = 0;
    virtual void popStyle() = 0;

    // The model-view transform; a pop without a push leaves it as it is.
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float axisX, float axisY, float axisZ) = 0;
    virtual void scale(float x, float y, float z) = 0;

    virtual void drawCircle(float x, float y, float z, float radius) = 0;
    virtual void drawEllipse(float x, float y, float z, float width, float height) = 0;
    virtual void drawRect(float x, float y, float z, float width, float height) = 0;
    virtual void drawLine(const ofVec3f& from, const ofVec3f& to) = 0;
    virtual void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) = 0;
    // A polygon filled by the odd winding rule, or its outline (closed or open).
    virtual void drawPolygon(const std::vector<ofVec3f>& points, bool close) = 0;
    // In the mesh's mode; wireframe outlines the triangles of the triangle modes.
    virtual void drawMesh(const ofMesh& mesh, bool wireframe) = 0;
    // Placed where the transform puts position; the glyphs stay upright and unscaled on screen.
    virtual void drawString(const std::string& text, const ofVec3f& position) = 0;

protected:
    bool backgroundAuto = true;
    ofColor background{200, 200, 200, 255};
};

// The current renderer, held by the drawing layer (ofGraphics.cpp). Without one, drawing calls do nothing.
void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer, bool setDefaults = false);
std::shared_ptr<ofBaseRenderer>& ofGetCurrentRenderer();
// Makes a new renderer of the type named ("ProgrammableGL" or "GL") the current one.
void ofSetCurrentRenderer(const std::string& rendererType, bool setDefaults = false);
