#pragma once
// The programmable-pipeline renderer (OpenGL 3.2+, GLSL 1.50 shaders). Shapes become vertices in the
// batch; a run of shapes with one draw state reaches the GPU as one upload and one draw call.
#include <glm/mat4x4.hpp>

#include <vector>

#include "ofBaseRenderer.h"
#include "ofGLBatch.h"
#include "ofGraphicsConstants.h"
#include "ofMesh.h"
#include "ofVectorMath.h"

struct ofStyle {
    ofColor color{255, 255, 255, 255};
    ofFillFlag fill = OF_FILLED;
    float lineWidth = 1;
    int circleResolution = 20;
    ofBlendMode blendMode = OF_BLENDMODE_ALPHA;
};

class ofGLProgrammableRenderer : public ofBaseRenderer {
public:
    static const std::string TYPE;
    const std::string& getType() const override { return TYPE; }

    ofGLProgrammableRenderer();
    ~ofGLProgrammableRenderer() override;

    void setup() override;
    void setupGraphicDefaults() override;
    void setupDefaultStyle() override;
    void startRender(int width, int height) override;
    void finishRender() override;
    void clear(const ofColor& color) override;

    ofStyle& style() { return currentStyle; }
    void pushStyle();
    void popStyle();

    void pushMatrix();
    void popMatrix();
    void translate(float x, float y, float z);
    void rotate(float degrees, float axisX, float axisY, float axisZ);
    void scale(float x, float y, float z);

    void drawCircle(float x, float y, float z, float radius);
    void drawEllipse(float x, float y, float z, float width, float height);
    void drawRect(float x, float y, float z, float width, float height);
    void drawLine(const ofVec3f& from, const ofVec3f& to);
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c);
    // A polygon filled by the odd winding rule, or its outline (closed or open).
    void drawPolygon(const std::vector<ofVec3f>& points, bool close);
    void drawMesh(const ofMesh& mesh, bool wireframe);
    void drawString(const std::string& text, const ofVec3f& position);

    // The two halves of a batch flush, open for drawers that build their own vertex runs.
    void uploadVertices(const std::vector<ofBatchVertex>& vertices);
    void drawUploaded(const ofBatchState& state, size_t first, size_t count);
    ofBatchState currentState(ofBatchPrimitive primitive) const;
    // Vertices drawn since the last flush.
    size_t pendingVertices() const { return batch.pendingVertices(); }

private:
    void add(ofBatchPrimitive primitive, const ofBatchVertex* vertices, size_t count);
    ofBatchVertex vertex(const ofVec3f& p, const ofColor& c, float u = 0, float v = 0, float shape = 0) const;
    void addOutline(const std::vector<ofVec3f>& points, bool close);
    void updateMatrix();
    void applyBlendMode(ofBlendMode mode);
    ofVec3f toWindow(const ofVec3f& p) const;

    ofStyle currentStyle;
    std::vector<ofStyle> styleStack;
    glm::mat4 projection{1}, modelView{1};
    std::vector<glm::mat4> matrixStack;
    std::array<float, 16> modelViewProjection{};
    std::array<float, 16> screenMatrix{};

    ofGLBatch batch;
    int viewportWidth = 0, viewportHeight = 0;
    ofBlendMode appliedBlend = OF_BLENDMODE_ALPHA;
    float appliedLineWidth = 1;
    unsigned int program = 0, vao = 0, vbo = 0, fontTexture = 0;
    int matrixLocation = -1;
    void* tessellator = nullptr;
    std::vector<ofBatchVertex> scratch;
};

// The current renderer when it is the programmable one, else null.
ofGLProgrammableRenderer* ofGetGLProgrammableRenderer();
