#include "ofBaseRenderer.h"

#include "ofGL.h"

void ofBaseRenderer::startRender(int width, int height) {
    glViewport(0, 0, width, height);
    if (backgroundAuto) clear(background);
}

void ofBaseRenderer::clear(const ofColor& color) {
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
