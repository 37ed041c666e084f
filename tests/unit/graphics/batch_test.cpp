/*
 * Tests ofGLBatch, which collects vertices under one ofBatchState and hands each finished run to a
 * callback, and the ofGLProgrammableRenderer that feeds it. The fixture's callback records each
 * run's state and vertex count in flushes, so the batch tests can check how runs merge and split.
 * The renderer tests need no GL context. They check which settings change currentState for a
 * primitive, and how drawMesh, drawPolygon and drawCircle fill the pending batch for odd input.
 * They also check that startRender drops the style stack. The last test checks how ofBatchNeedsOf
 * chooses circles, glyphs and blending for a run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <limits>
#include <vector>

#include "ofGLBatch.h"
#include "ofGLProgrammableRenderer.h"

namespace {
// Keeps only the vertex count of a run, since every check here compares run sizes, not vertex
// contents.
struct Flush {
    ofBatchState state;
    size_t vertices;
};

class BatchTest : public testing::Test {
protected:
    std::vector<Flush> flushes;
    // Declared after flushes, so it is built after the vector its callback fills and destroyed
    // before it.
    ofGLBatch batch{[this](const ofBatchState& s, const std::vector<ofBatchVertex>& v) {
        flushes.push_back({s, v.size()});
    }};
    // Zero-filled: vertex contents never matter here, only the counts passed with them (6, 2 or
    // 0).
    ofBatchVertex quad[6]{};

    // Builds a default state for the given primitive with the diagonal elements 0, 5, 10 and 15
    // set to 1, so that two calls compare equal.
    static ofBatchState state(ofBatchPrimitive primitive = OF_BATCH_TRIANGLES) {
        ofBatchState s;
        s.primitive = primitive;
        s.matrix[0] = s.matrix[5] = s.matrix[10] = s.matrix[15] = 1;
        return s;
    }
};
}  // namespace

TEST_F(BatchTest, ShapesWithOneStateGoOutTogetherOnlyWhenFlushed) {
    // A hundred adds of one state give one run of 100 * 6 = 600 vertices, and only once flush is
    // called.
    for (int i = 0; i < 100; ++i) batch.add(state(), quad, 6);
    EXPECT_TRUE(flushes.empty());
    batch.flush();
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0].vertices, 600u);
    batch.flush();  // nothing pending: no empty draw
    EXPECT_EQ(flushes.size(), 1u);
}

TEST_F(BatchTest, EachStateChangeFlushesTheRunBeforeIt) {
    ofBatchState moved = state();
    moved.matrix[12] = 5;  // a translation
    ofBatchState added = state();
    added.blendMode = OF_BLENDMODE_ADD;
    ofBatchState wide = state(OF_BATCH_LINES);
    wide.lineWidth = 3;
    // Runs merge only with the run just before them. The two triangle adds make 12, moved splits
    // off 6, and the two default lines make 4. Wide and added each split off. The final state()
    // starts a new run of 6 even though it equals the first run's state.
    const std::vector<std::pair<ofBatchState, size_t>> sequence = {
        {state(), 6}, {state(), 6},  {moved, 6}, {state(OF_BATCH_LINES), 2}, {state(OF_BATCH_LINES), 2},
        {wide, 2},    {added, 6},    {state(), 6}};
    for (const auto& [s, n] : sequence) batch.add(s, quad, n);
    batch.flush();
    const std::vector<std::pair<ofBatchState, size_t>> expected = {
        {state(), 12}, {moved, 6}, {state(OF_BATCH_LINES), 4}, {wide, 2}, {added, 6}, {state(), 6}};
    ASSERT_EQ(flushes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(flushes[i].state, expected[i].first) << "run " << i;
        EXPECT_EQ(flushes[i].vertices, expected[i].second) << "run " << i;
    }
}

TEST_F(BatchTest, AnEmptyShapeNeitherFlushesNorChangesThePendingState) {
    batch.add(state(), quad, 6);
    // A zero-count add with a different primitive is ignored, so the triangle adds on either side
    // still merge into one run of 12.
    batch.add(state(OF_BATCH_POINTS), quad, 0);
    batch.add(state(), quad, 6);
    batch.flush();
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0].vertices, 12u);
}

// Which style and transform changes reach the state the batch compares; no GL context is needed for that.
TEST(RendererStateTest, OnlyChangesThatMatterToAPrimitiveSplitItsRun) {
    ofGLProgrammableRenderer renderer;
    const ofBatchState triangles = renderer.currentState(OF_BATCH_TRIANGLES);
    const ofBatchState lines = renderer.currentState(OF_BATCH_LINES);

    // Line width changes only the lines state, and colour changes neither.
    renderer.setLineWidth(4);
    renderer.setColor(ofColor(1, 2, 3));  // colour travels in the vertices
    EXPECT_EQ(renderer.currentState(OF_BATCH_TRIANGLES), triangles);
    EXPECT_NE(renderer.currentState(OF_BATCH_LINES), lines);

    renderer.setBlendMode(OF_BLENDMODE_ADD);
    EXPECT_NE(renderer.currentState(OF_BATCH_TRIANGLES), triangles);
    renderer.setBlendMode(OF_BLENDMODE_ALPHA);

    renderer.pushMatrix();
    renderer.translate(10, 0, 0);
    EXPECT_NE(renderer.currentState(OF_BATCH_TRIANGLES), triangles);
    // Popping restores the matrix, so the triangles state equals its first value again.
    renderer.popMatrix();
    EXPECT_EQ(renderer.currentState(OF_BATCH_TRIANGLES), triangles);
}

// What wild arguments leave in the batch. Each case draws with one state only, so nothing is flushed to GL.
TEST(RendererShapeTest, AMeshRunHoldsWholePrimitivesWhenAnIndexIsPastTheVertices) {
    struct Case {
        ofPrimitiveMode mode;
        bool wireframe;
        std::vector<unsigned int> indices;  // 9 is past the four vertices
        size_t vertices;
    };
    // Only whole primitives survive an index past the vertices. For triangles {0,1,9,0,1,2}, the
    // first triangle is dropped and the second gives 3 vertices; in wireframe it gives 6, 2 per
    // edge. A strip or fan {0,1,2,9,3} keeps only 0,1,2. Lines {0,9,1,2} keep the pair 1,2. Points
    // {0,9,1} keep 2.
    const Case cases[] = {
        {OF_PRIMITIVE_TRIANGLES, false, {0, 1, 9, 0, 1, 2}, 3},  {OF_PRIMITIVE_TRIANGLE_STRIP, false, {0, 1, 2, 9, 3}, 3},
        {OF_PRIMITIVE_TRIANGLE_FAN, false, {0, 1, 2, 9, 3}, 3},  {OF_PRIMITIVE_TRIANGLES, true, {0, 1, 9, 0, 1, 2}, 6},
        {OF_PRIMITIVE_LINES, false, {0, 9, 1, 2}, 2},            {OF_PRIMITIVE_LINE_STRIP, false, {0, 1, 9, 2}, 2},
        {OF_PRIMITIVE_LINE_LOOP, false, {0, 1, 9, 2}, 4},        {OF_PRIMITIVE_POINTS, false, {0, 9, 1}, 2}};
    for (const Case& c : cases) {
        // A fresh renderer per case, so pendingVertices counts only this mesh.
        ofGLProgrammableRenderer renderer;
        ofMesh mesh(c.mode);
        mesh.addVertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        mesh.addIndices(c.indices);
        renderer.drawMesh(mesh, c.wireframe);
        EXPECT_EQ(renderer.pendingVertices(), c.vertices) << "mode " << c.mode << (c.wireframe ? " wireframe" : "");
    }
}

TEST(RendererShapeTest, APolygonWithANonFiniteCornerDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        ofFillFlag fill;
        std::vector<ofVec3f> points;
        size_t vertices;
    };
    // A single non-finite value, even an infinite z, drops the whole polygon. The finite square,
    // filled, gives 6 vertices as two triangles.
    const Case cases[] = {{OF_FILLED, {{nan, nan}, {10, nan}, {nan, 5}, {3, 4}}, 0},
                          {OF_FILLED, {{0, 0}, {10, 0}, {10, 10}, {0, 10, inf}}, 0},
                          {OF_OUTLINE, {{0, 0}, {10, 0}, {nan, 10}}, 0},
                          {OF_FILLED, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 6}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        ofGLProgrammableRenderer renderer;
        renderer.setFillMode(cases[i].fill);
        renderer.drawPolygon(cases[i].points, true);
        EXPECT_EQ(renderer.pendingVertices(), cases[i].vertices) << "case " << i;
    }
}

TEST(RendererShapeTest, AnOutlinedCircleHasBetweenThreeAndABoundedNumberOfSides) {
    // The side count is clamped. INT_MIN and 0 give 3 sides, so 6 vertices; 20 gives 40; 1000000
    // stops at 1024 sides, so 2048.
    const std::pair<int, size_t> cases[] = {{INT_MIN, 6}, {0, 6}, {20, 40}, {1000000, 2048}};  // 2 per side
    for (const auto& [resolution, vertices] : cases) {
        ofGLProgrammableRenderer renderer;
        renderer.setFillMode(OF_OUTLINE);
        renderer.setCircleResolution(resolution);
        renderer.drawCircle(0, 0, 0, 50);
        EXPECT_EQ(renderer.pendingVertices(), vertices) << "resolution " << resolution;
    }
}

// Without a context, the GL calls of a frame's start reach the library's no-op dispatch.
TEST(RendererStateTest, AFrameStartsWithNoStyleToPop) {
    ofGLProgrammableRenderer renderer;
    renderer.pushStyle();
    renderer.setColor(ofColor::red);
    // startRender empties the style stack, so the later pop finds nothing and the red colour
    // stays.
    renderer.startRender(64, 64);
    renderer.popStyle();  // the push belonged to the last frame
    EXPECT_EQ(renderer.getStyle().color, ofColor::red);
}

// A run pays only for the fragment work its shapes need, and blends only where blending can change a pixel.
TEST(BatchNeedsTest, FollowTheShapesAndTheColoursOfTheRun) {
    // Plain and translucent differ only in their last value, 255 against 254. Circle and glyph
    // differ from plain in their fourth to sixth values.
    const ofBatchVertex plain{0, 0, 0, 0, 0, 0, 10, 20, 30, 255}, circle{0, 0, 0, 1, 1, 20, 10, 20, 30, 255},
        glyph{0, 0, 0, 0.5f, 0.5f, -1, 10, 20, 30, 255}, translucent{0, 0, 0, 0, 0, 0, 10, 20, 30, 254};
    struct Case {
        ofBlendMode mode;
        std::vector<ofBatchVertex> run;
        ofBatchNeeds needs;  // circles, glyphs, blending
    };
    // Under ALPHA, blending follows the glyphs or a colour below 255. DISABLED never blends, even
    // with a glyph present. ADD, SUBTRACT, MULTIPLY and SCREEN blend even for opaque colour.
    const Case cases[] = {
        {OF_BLENDMODE_ALPHA, {plain, plain}, {false, false, false}},
        {OF_BLENDMODE_ALPHA, {plain, circle}, {true, false, false}},
        {OF_BLENDMODE_ALPHA, {glyph}, {false, true, true}},  // coverage is alpha
        {OF_BLENDMODE_ALPHA, {circle, glyph}, {true, true, true}},
        {OF_BLENDMODE_ALPHA, {plain, translucent}, {false, false, true}},
        {OF_BLENDMODE_DISABLED, {translucent, glyph}, {false, true, false}},
        {OF_BLENDMODE_ADD, {plain}, {false, false, true}},  // opaque colour still adds
        {OF_BLENDMODE_SUBTRACT, {plain}, {false, false, true}},
        {OF_BLENDMODE_MULTIPLY, {circle}, {true, false, true}},
        {OF_BLENDMODE_SCREEN, {plain}, {false, false, true}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ofBatchNeeds needs = ofBatchNeedsOf(cases[i].mode, cases[i].run);
        EXPECT_EQ(needs, cases[i].needs) << "case " << i << ": circles " << needs.circles << " glyphs " << needs.glyphs
                                         << " blending " << needs.blending;
    }
}
