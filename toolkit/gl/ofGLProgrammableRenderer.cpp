#include "ofGLProgrammableRenderer.h"

#include "ofGL.h"

const std::string ofGLProgrammableRenderer::TYPE = "ProgrammableGL";

void ofGLProgrammableRenderer::setup() {}

void ofGLProgrammableRenderer::setupGraphicDefaults() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
}

void ofGLProgrammableRenderer::setupDefaultStyle() {}

void ofGLProgrammableRenderer::finishRender() {}

