#include "ofBaseRenderer.h"

#include <stdexcept>

#include "ofAppRunner.h"

#include "ofGL.h"
#include "ofGLProgrammableRenderer.h"
#include "ofGLRenderer.h"
#include "ofLog.h"

std::shared_ptr<ofBaseRenderer>& ofGetCurrentRenderer() {
    static std::shared_ptr<ofBaseRenderer> current;
    return current;
}

void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer, bool setDefaults) {
    ofGetCurrentRenderer() = std::move(renderer);
    if (setDefaults && ofGetCurrentRenderer()) {
        ofGetCurrentRenderer()->setupGraphicDefaults();
        ofGetCurrentRenderer()->setupDefaultStyle();
    }
}

void ofSetCurrentRenderer(const std::string& rendererType, bool setDefaults) {
    if (rendererType == ofGLProgrammableRenderer::TYPE) {
        ofSetCurrentRenderer(std::make_shared<ofGLProgrammableRenderer>(), setDefaults);
    } else if (rendererType == ofGLRenderer::TYPE) {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), setDefaults);
    } else {
        ofLogError("ofSetCurrentRenderer") << "unknown renderer type " << rendererType;
    }
}

void ofBaseRenderer::startRender(int width, int height) {
    glViewport(0, 0, width, height);
    if (backgroundAuto) clear(background);
}

void ofBaseRenderer::clear(const ofColor& color) {
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofRequireDrawingThread(const char* call) {
    if (!ofIsMainThread()) throw std::runtime_error(std::string(call) + ": drawing happens on the main thread");
}
