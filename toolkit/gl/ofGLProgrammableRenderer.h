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

    void setColor(const ofColor& color) override { currentStyle.color = color; }
    void setFillMode(ofFillFlag fill) override { currentStyle.fill = fill; }
    ofFillFlag getFillMode() const override { return currentStyle.fill; }
    void setLineWidth(float width) override { currentStyle.lineWidth = width; }
    void setCircleResolution(int resolution) override { currentStyle.circleResolution = resolution; }
    void setBlendMode(ofBlendMode mode) override { currentStyle.blendMode = mode; }
    void pushStyle() override;
    void popStyle() override;
    const ofStyle& getStyle() const { return currentStyle; }

    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float axisX, float axisY, float axisZ) override;
    void scale(float x, float y, float z) override;

    void drawCircle(float x, float y, float z, float radius) override;
    void drawEllipse(float x, float y, float z, float width, float height) override;
    void drawRect(float x, float y, float z, float width, float height) override;
    void drawLine(const ofVec3f& from, const ofVec3f& to) override;
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) override;
    void drawPolygon(const std::vector<ofVec3f>& points, bool close) override;
    void drawMesh(const ofMesh& mesh, bool wireframe) override;
    void drawString(const std::string& text, const ofVec3f& position) override;

    // What decides a batch run and what is pending in it; they need no GL context, so tests read them.
    ofBatchState currentState(ofBatchPrimitive primitive) const;
    size_t pendingVertices() const { return batch.pendingVertices(); }

    // A linked shader program: one for each kind of fragment work a run may need.
    struct Program {
        unsigned int id = 0;
        int matrixLocation = -1;
    };

private:
    // The batch's sink: one upload and one draw call per run.
    void drawRun(const ofBatchState& state, const std::vector<ofBatchVertex>& vertices);
    void add(ofBatchPrimitive primitive, const ofBatchVertex* vertices, size_t count);
    ofBatchVertex vertex(const ofVec3f& p, const ofColor& c, float u = 0, float v = 0, float shape = 0) const;
    void addOutline(const std::vector<ofVec3f>& points, bool close);
    void updateMatrix();
    void applyBlendMode(ofBlendMode mode);
    ofVec3f toWindow(const ofVec3f& p) const;

    // The renderer's state. Like all drawing it is used on the main thread only, so nothing is locked.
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
    // Indexed by what a run holds: 1 for circles to cut, 2 for glyphs to look up, 3 for both.
    std::array<Program, 4> programs{};
    unsigned int usedProgram = 0, vao = 0, vbo = 0, fontTexture = 0;
    void* tessellator = nullptr;
    std::vector<ofBatchVertex> scratch;
};

