/*
 * Draws a mesh through the programmable GL renderer after ofRequireDrawingThread, passing false
 * for a filled draw and true for a wireframe. When there is no such renderer, the call draws
 * nothing.
 */
#include "ofMesh.h"

#include "ofBaseRenderer.h"
#include "ofGLProgrammableRenderer.h"

void ofMesh::draw() const {
    ofRequireDrawingThread("ofMesh.draw");
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) renderer->drawMesh(*this, false);
}

void ofMesh::drawWireframe() const {
    ofRequireDrawingThread("ofMesh.drawWireframe");
    if (ofGLProgrammableRenderer* renderer = ofGetGLProgrammableRenderer()) renderer->drawMesh(*this, true);
}
