#include "ofMesh.h"

#include "ofGLProgrammableRenderer.h"

void ofMesh::draw() const {
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) renderer->drawMesh(*this, false);
}

void ofMesh::drawWireframe() const {
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) renderer->drawMesh(*this, true);
}
