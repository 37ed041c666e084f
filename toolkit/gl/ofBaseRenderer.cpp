#include "ofBaseRenderer.h"

#include "ofGL.h"

void ofBaseRenderer::startRender(int width, int height) {
    glViewport(0, 0, width, height);
    if (backgroundAuto) clear(background);
}

void ofBaseRenderer::clear(const ofColor& color) {
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    // Nothing draws with the depth test, so the depth buffer is never read: clearing it is wasted work.
    glClear(GL_COLOR_BUFFER_BIT);
}
