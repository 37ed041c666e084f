#pragma once
// The window on GLUT: RGBA, double-buffered, alpha and depth, no stencil or multisampling, no title.
#include "ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    ofAppGlutWindow() = default;

    void setupOpenGL(int width, int height, ofWindowMode mode) override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    int getWidth() const override;
    int getHeight() const override;
    void setVerticalSync(bool enabled) override;
};
