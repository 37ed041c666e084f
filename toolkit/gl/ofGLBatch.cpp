#include "ofGLBatch.h"

void ofGLBatch::add(const ofBatchState& state, const ofBatchVertex* shape, size_t count) {
    if (count == 0) return;
    if (!vertices.empty() && state != pendingState) flush();
    pendingState = state;
    vertices.insert(vertices.end(), shape, shape + count);
}

void ofGLBatch::flush() {
    if (vertices.empty()) return;
    sink(pendingState, vertices);
    vertices.clear();
}
