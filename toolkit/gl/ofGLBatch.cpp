/*
 * Implements the run-collecting batch and the per-run test of what fragment work a run needs.
 */
#include "ofGLBatch.h"

void ofGLBatch::add(const ofBatchState& state, const ofBatchVertex* shape, size_t count) {
    if (count == 0) return;
    // Only a non-empty run is compared, so the first shape after a flush never causes an empty
    // sink call.
    if (!vertices.empty() && state != pendingState) flush();
    pendingState = state;
    vertices.insert(vertices.end(), shape, shape + count);
}

void ofGLBatch::flush() {
    if (vertices.empty()) return;
    sink(pendingState, vertices);
    vertices.clear();
}

ofBatchNeeds ofBatchNeedsOf(ofBlendMode mode, const std::vector<ofBatchVertex>& vertices) {
    ofBatchNeeds needs;
    bool translucent = false;
    for (const ofBatchVertex& v : vertices) {
        needs.circles |= v.shape > 2.5f;
        needs.glyphs |= v.shape < -0.5f;
        translucent |= v.a < 255;
    }
    // Glyph coverage is alpha of its own.
    needs.blending = mode != OF_BLENDMODE_DISABLED && (mode != OF_BLENDMODE_ALPHA || translucent || needs.glyphs);
    return needs;
}
