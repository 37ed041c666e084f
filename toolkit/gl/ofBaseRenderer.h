#pragma once
// What the frame loop needs of a renderer; the drawing layer reaches the current one.
#include <memory>
#include <string>

#include "ofColor.h"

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

protected:
    bool backgroundAuto = true;
    ofColor background{200, 200, 200, 255};
};

void ofSetCurrentRenderer(const std::string& rendererType, bool setDefaults = false);
void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer, bool setDefaults = false);
std::shared_ptr<ofBaseRenderer>& ofGetCurrentRenderer();

// Drawing belongs to the main thread: the renderer's batch, style and matrices are the frame's, and
// the main thread flushes them while script threads run. On any other thread this throws
// std::runtime_error naming the call; every drawing, style, transform, background, blending, text
// and mesh-drawing call asks it first.
void ofRequireDrawingThread(const char* call);
