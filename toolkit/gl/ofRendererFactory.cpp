// The one place that knows every renderer: the choice by type name.
#include "ofBaseRenderer.h"
#include "ofGLProgrammableRenderer.h"
#include "ofGLRenderer.h"
#include "ofLog.h"

void ofSetCurrentRenderer(const std::string& rendererType, bool setDefaults) {
    if (rendererType == ofGLProgrammableRenderer::TYPE) {
        ofSetCurrentRenderer(std::make_shared<ofGLProgrammableRenderer>(), setDefaults);
    } else if (rendererType == ofGLRenderer::TYPE) {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), setDefaults);
    } else {
        ofLogError("ofSetCurrentRenderer") << "unknown renderer type " << rendererType;
    }
}
