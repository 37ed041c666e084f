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
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Once: a script draws every frame, and one line is enough to explain an empty window.
void ofGLRenderer::cannotDraw() {
    if (warned) return;
    warned = true;
    ofLogWarning("ofGLRenderer") << "the fixed-pipeline renderer draws nothing: choose \"ProgrammableGL\" "
                                    "with ofSetCurrentRenderer before ofSetupOpenGL";
}
