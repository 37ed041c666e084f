#pragma once
// The window on GLUT: RGBA, double-buffered, alpha and depth, no title.
#include <string>

#include "ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    ofAppGlutWindow() = default;

    void setupOpenGL(int width, int height, ofWindowMode mode) override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    int getWidth() const override;
    int getHeight() const override;
    void setVerticalSync(bool enabled) override;

    void setGlutDisplayString(const std::string& display) { displayString = display; }
    void setDoubleBuffering(bool on) { doubleBuffered = on; }

private:
    std::string displayString;
    bool doubleBuffered = true;
};
