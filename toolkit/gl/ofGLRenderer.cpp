#include "ofGLRenderer.h"

#include "ofGL.h"
#include "ofLog.h"

const std::string ofGLRenderer::TYPE = "GL";

void ofGLRenderer::setupGraphicDefaults() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofGLRenderer::startRender(int width, int height) {
    glViewport(0, 0, width, height);
    if (backgroundAuto) clear(background);
}

void ofGLRenderer::clear(const ofColor& color) {
    ofGLClear(color);
}

// Once: a script draws every frame, and one line is enough to explain an empty window.
void ofGLRenderer::cannotDraw() {
    if (warned) return;
    warned = true;
    ofLogWarning("ofGLRenderer") << "the fixed-pipeline renderer draws nothing: choose \"ProgrammableGL\" "
                                    "with ofSetCurrentRenderer before ofSetupOpenGL";
}
