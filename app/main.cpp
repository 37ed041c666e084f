/*
 * Selects the programmable GL renderer before the 1280 by 720 window opens, then runs the app.
 */
#include "ofApp.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGLProgrammableRenderer.h"

int main() {
    ofAppGlutWindow window;
    ofSetCurrentRenderer(ofGLProgrammableRenderer::TYPE, false);
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofRunApp(new ofApp());
    return 0;
}
