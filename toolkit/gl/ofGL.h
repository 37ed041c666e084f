#pragma once
// OpenGL through GLEW; include this instead of the GL headers.
#include <GL/glew.h>

#include "ofColor.h"

// Fills the frame with a colour. Nothing draws with the depth test, so the depth buffer is never read:
// clearing it would be wasted work.
inline void ofGLClear(const ofColor& color) {
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}
