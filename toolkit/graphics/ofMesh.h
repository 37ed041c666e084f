/*
 * Holds a mesh as three separate growable arrays (vertices, colours and indices) plus the
 * primitive mode that tells the renderer how to group them. The adders append, and clear empties
 * all three arrays but keeps the mode. Nothing keeps the arrays the same length, so matching one
 * colour to each vertex is up to the caller. draw and drawWireframe hand the whole mesh to the
 * renderer.
 */
#pragma once
// Vertices, colours and indices drawn as one primitive kind.
#include <vector>

#include "ofColor.h"
#include "ofVectorMath.h"

enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS
};

class ofMesh {
public:
    ofMesh() = default;
    explicit ofMesh(ofPrimitiveMode mode) : mode(mode) {}

    void setMode(ofPrimitiveMode newMode) { mode = newMode; }
    ofPrimitiveMode getMode() const { return mode; }

    void addVertex(const ofVec3f& v) { vertices.push_back(v); }
    void addColor(const ofColor& c) { colors.push_back(c); }
    void addIndex(unsigned int i) { indices.push_back(i); }
    void addVertices(const std::vector<ofVec3f>& vs) { vertices.insert(vertices.end(), vs.begin(), vs.end()); }
    void addColors(const std::vector<ofColor>& cs) { colors.insert(colors.end(), cs.begin(), cs.end()); }
    // Appends after any existing indices without offsetting them, so indices added for a second
    // shape must already count the vertices before it.
    void addIndices(const std::vector<unsigned int>& is) { indices.insert(indices.end(), is.begin(), is.end()); }
    void clear() {
        vertices.clear();
        colors.clear();
        indices.clear();
    }

    size_t getNumVertices() const { return vertices.size(); }
    size_t getNumColors() const { return colors.size(); }
    size_t getNumIndices() const { return indices.size(); }
    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    const std::vector<ofColor>& getColors() const { return colors; }
    const std::vector<unsigned int>& getIndices() const { return indices; }

    // Through the current renderer, in its mode; drawWireframe outlines the triangles of the triangle modes.
    void draw() const;
    void drawWireframe() const;

private:
    // Triangles unless the constructor or setMode chooses otherwise.
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofColor> colors;
    std::vector<unsigned int> indices;
};
