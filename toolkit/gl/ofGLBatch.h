#pragma once
// Collects consecutive shapes that share a draw state; hands each run to a sink as one piece.
// Knows nothing of OpenGL, so its flush decisions can be checked without a context.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "ofGraphicsConstants.h"

// One vertex as the shaders read it. shape: 0 plain colour, -1 glyph coverage from the font atlas,
// N >= 3 a regular N-gon cut out of a quad whose uv spans [-1, 1].
struct ofBatchVertex {
    float x, y, z;
    float u, v;
    float shape;
    unsigned char r, g, b, a;
};

enum ofBatchPrimitive { OF_BATCH_TRIANGLES, OF_BATCH_LINES, OF_BATCH_POINTS };

struct ofBatchState {
    ofBatchPrimitive primitive = OF_BATCH_TRIANGLES;
    ofBlendMode blendMode = OF_BLENDMODE_ALPHA;
    float lineWidth = 1;
    std::array<float, 16> matrix{};  // model-view-projection, column-major

    bool operator==(const ofBatchState& o) const {
        return primitive == o.primitive && blendMode == o.blendMode && lineWidth == o.lineWidth && matrix == o.matrix;
    }
    bool operator!=(const ofBatchState& o) const { return !(*this == o); }
};

// What the fragments of a run need beyond their colour: the circle cut, the glyph lookup, blending.
// Blending is left out where it could not change a pixel: opaque colour laid on with the alpha mode.
struct ofBatchNeeds {
    bool circles = false, glyphs = false, blending = false;
    bool operator==(const ofBatchNeeds& o) const {
        return circles == o.circles && glyphs == o.glyphs && blending == o.blending;
    }
};
ofBatchNeeds ofBatchNeedsOf(ofBlendMode mode, const std::vector<ofBatchVertex>& vertices);

class ofGLBatch {
public:
    using Sink = std::function<void(const ofBatchState&, const std::vector<ofBatchVertex>&)>;
    explicit ofGLBatch(Sink sink) : sink(std::move(sink)) {}

    // Appends a shape drawn with state; a different state first flushes what is pending.
    void add(const ofBatchState& state, const ofBatchVertex* vertices, size_t count);
    void flush();
    size_t pendingVertices() const { return vertices.size(); }

private:
    Sink sink;
    ofBatchState pendingState;
    std::vector<ofBatchVertex> vertices;
};
