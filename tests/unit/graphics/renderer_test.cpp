/*
 * Installs RecordingRenderer as the current renderer and checks that each ofX drawing call reaches
 * it once, in order and with its arguments. The renderer turns every override into a string of
 * name and values, such as "circle 1 2 0 3". A log sink gathers warnings so that each test can
 * also check what was logged. Further tests cover drawing with no renderer and the fixed-pipeline
 * renderer's single warning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMesh.h"

namespace {
// Writes down each operation that reaches it, with its arguments.
class RecordingRenderer : public ofBaseRenderer {
public:
    std::vector<std::string> calls;

    const std::string& getType() const override { return type; }
    void setup() override {}
    void setupGraphicDefaults() override {}
    void setupDefaultStyle() override {}
    void finishRender() override {}
    void clear(const ofColor& c) override { record("clear", c); }

    void setColor(const ofColor& c) override { record("color", c); }
    void setFillMode(ofFillFlag fill) override { record("fill", fill); }
    // Always reports outline, so ofGetFill returning false shows the answer comes from the
    // renderer.
    ofFillFlag getFillMode() const override { return OF_OUTLINE; }
    void setLineWidth(float width) override { record("lineWidth", width); }
    void setCircleResolution(int resolution) override { record("resolution", resolution); }
    void setBlendMode(ofBlendMode mode) override { record("blend", mode); }
    void pushStyle() override { record("pushStyle"); }
    void popStyle() override { record("popStyle"); }

    void pushMatrix() override { record("pushMatrix"); }
    void popMatrix() override { record("popMatrix"); }
    void translate(float x, float y, float z) override { record("translate", x, y, z); }
    void rotate(float degrees, float x, float y, float z) override { record("rotate", degrees, x, y, z); }
    void scale(float x, float y, float z) override { record("scale", x, y, z); }

    void drawCircle(float x, float y, float z, float r) override { record("circle", x, y, z, r); }
    void drawEllipse(float x, float y, float z, float w, float h) override { record("ellipse", x, y, z, w, h); }
    void drawRect(float x, float y, float z, float w, float h) override { record("rect", x, y, z, w, h); }
    void drawLine(const ofVec3f& a, const ofVec3f& b) override { record("line", a, b); }
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) override { record("triangle", a, b, c); }
    void drawPolygon(const std::vector<ofVec3f>& points, bool close) override {
        std::ostringstream out;
        for (const ofVec3f& p : points) out << " " << p.x << "," << p.y << "," << p.z;
        record("polygon" + out.str(), close);
    }
    void drawMesh(const ofMesh& mesh, bool wireframe) override { record("mesh", mesh.getNumVertices(), wireframe); }
    void drawString(const std::string& text, const ofVec3f& p) override { record("string " + text, p); }

private:
    std::string type = "recording";

    static void put(std::ostream& out, const ofVec3f& v) { out << " (" << v.x << "," << v.y << "," << v.z << ")"; }
    static void put(std::ostream& out, const ofColor& c) {
        // The unary plus prints each channel as a number instead of a character.
        out << " rgba(" << +c.r << "," << +c.g << "," << +c.b << "," << +c.a << ")";
    }
    // Fallback for every other argument type. Enums print as integers, giving "fill 1" or "blend
    // 0".
    template <class T>
    static void put(std::ostream& out, const T& value) {
        out << " " << value;
    }
    template <class... T>
    void record(const std::string& name, const T&... args) {
        std::ostringstream out;
        out << name;
        (put(out, args), ...);
        calls.push_back(out.str());
    }
};

// Shared by capture and the tests, and cleared in SetUp so each test sees only its own lines.
std::vector<std::pair<ofLogLevel, std::string>> logged;
void capture(ofLogLevel level, const std::string& line) { logged.emplace_back(level, line); }

class RendererInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        logged.clear();
        ofSetLogSink(capture);
    }
    void TearDown() override {
        ofSetLogSink(nullptr);
        // Leaves no renderer current for the next test.
        ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer>());
    }
};
}  // namespace

TEST_F(RendererInterfaceTest, DrawingCallsReachTheCurrentRendererWithTheirArguments) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> calls;
    };
    // ofClear leaves alpha 0 while ofBackground uses 255. Vertices given outside a shape are
    // dropped. A second ofEndShape with no corners still draws an empty open polygon, recorded as
    // "polygon 0".
    const Case cases[] = {
        {"background sets the colour, then clears", [] { ofBackground(10, 20, 30); }, {"clear rgba(10,20,30,255)"}},
        {"clear", [] { ofClear(5); }, {"clear rgba(5,5,5,0)"}},
        {"hex colour", [] { ofSetHexColor(0x102030); }, {"color rgba(16,32,48,255)"}},
        {"fill and no fill", [] {
             ofFill();
             ofNoFill();
         }, {"fill 1", "fill 0"}},
        {"blending", [] {
             ofDisableAlphaBlending();
             ofEnableAlphaBlending();
         }, {"blend 0", "blend 1"}},
        {"style stack", [] {
             ofPushStyle();
             ofSetLineWidth(3);
             ofSetCircleResolution(7);
             ofPopStyle();
         },
         {"pushStyle", "lineWidth 3", "resolution 7", "popStyle"}},
        {"two-dimensional shapes lie at z 0",
         [] {
             ofCircle(1, 2, 3);
             ofEllipse(1, 2, 3, 4);
             ofRect(1, 2, 3, 4);
             ofTriangle(1, 2, 3, 4, 5, 6);
         },
         {"circle 1 2 0 3", "ellipse 1 2 0 3 4", "rect 1 2 0 3 4", "triangle (1,2,0) (3,4,0) (5,6,0)"}},
        {"line", [] { ofLine(1, 2, 3, 4, 5, 6); }, {"line (1,2,3) (4,5,6)"}},
        {"a rotation without an axis turns about z", [] {
             ofRotate(30);
             ofRotateX(40);
         },
         {"rotate 30 0 0 1", "rotate 40 1 0 0"}},
        {"transforms", [] {
             ofPushMatrix();
             ofTranslate(1, 2);
             ofScale(3, 4);
             ofPopMatrix();
         },
         {"pushMatrix", "translate 1 2 0", "scale 3 4 1", "popMatrix"}},
        {"a shape is drawn once, from the corners since its start",
         [] {
             ofVertex(9, 9);
             ofBeginShape();
             ofVertex(1, 2);
             ofVertex(ofPoint(3, 4, 5));
             ofEndShape(true);
             ofEndShape();
         },
         {"polygon 1,2,0 3,4,5 1", "polygon 0"}},
        {"meshes",
         [] {
             ofMesh mesh;
             mesh.addVertices({{0, 0}, {1, 0}, {0, 1}});
             mesh.draw();
             mesh.drawWireframe();
         },
         {"mesh 3 0", "mesh 3 1"}},
        {"text", [] { ofDrawBitmapString("hi", 7, 8); }, {"string hi (7,8,0)"}},
    };
    // A fresh renderer per case, so its calls list holds only this case's calls.
    for (const Case& c : cases) {
        auto renderer = std::make_shared<RecordingRenderer>();
        ofSetCurrentRenderer(renderer);
        c.call();
        EXPECT_EQ(renderer->calls, c.calls) << c.name;
    }
    auto renderer = std::make_shared<RecordingRenderer>();
    ofSetCurrentRenderer(renderer);
    ofBackground(1);
    EXPECT_EQ(ofGetBackground(), ofColor(1));
    ofSetBackgroundAuto(false);
    EXPECT_FALSE(ofGetBackgroundAuto());
    EXPECT_FALSE(ofGetFill());  // the renderer's answer
    EXPECT_TRUE(logged.empty());
}

TEST_F(RendererInterfaceTest, WithoutARendererDrawingDoesNothing) {
    ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer>());
    ofBackground(0);
    ofSetColor(255);
    ofCircle(1, 2, 3);
    ofBeginShape();
    ofVertex(1, 2);
    ofEndShape();
    ofMesh().draw();
    EXPECT_TRUE(ofGetFill());
    EXPECT_TRUE(ofGetBackgroundAuto());
    EXPECT_TRUE(logged.empty());
}

TEST_F(RendererInterfaceTest, TheFixedPipelineRendererSaysOnceThatItDrawsNothing) {
    // Selects the renderer by its type name instead of by an instance.
    ofSetCurrentRenderer(ofGLRenderer::TYPE);
    ofSetBackgroundAuto(true);  // the frame is still cleared: no drawing, no warning
    EXPECT_TRUE(logged.empty());
    for (int frame = 0; frame < 3; ++frame) {
        ofSetColor(255, 0, 0);
        ofCircle(10, 10, 5);
        ofMesh().draw();
        ofDrawBitmapString("x", 0, 0);
    }
    // Three frames of four drawing calls still produce exactly one warning.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, OF_LOG_WARNING);
    EXPECT_EQ(logged[0].second, "[warning] ofGLRenderer: the fixed-pipeline renderer draws nothing: choose "
                                "\"ProgrammableGL\" with ofSetCurrentRenderer before ofSetupOpenGL");
}
