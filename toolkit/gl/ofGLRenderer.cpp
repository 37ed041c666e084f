#include "ofGLRenderer.h"

#include "ofGL.h"

const std::string ofGLRenderer::TYPE = "GL";

void ofGLRenderer::setupGraphicDefaults() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

