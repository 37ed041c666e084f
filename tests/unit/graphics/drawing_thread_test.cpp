// Drawing belongs to the main thread: the toolkit's own calls refuse any other thread, naming the
// call, before they touch the renderer; on the main thread they go through.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "ofGraphics.h"
#include "ofMesh.h"

namespace {
struct Call {
    const char* name;
    std::function<void()> call;
};

const Call calls[] = {
    {"ofBackground", [] { ofBackground(10); }},
    {"ofSetHexColor", [] { ofSetHexColor(0xff0000); }},
    {"ofEnableAlphaBlending", [] { ofEnableAlphaBlending(); }},
    {"ofCircle", [] { ofCircle(1, 2, 3); }},
    {"ofVertex", [] { ofVertex(1, 2); }},
    {"ofRotateX", [] { ofRotateX(30); }},
    {"ofDrawBitmapString", [] { ofDrawBitmapString("x", ofPoint(1, 2)); }},
    {"ofMesh.draw", [] { ofMesh().draw(); }},
};

TEST(DrawingThread, OtherThreadsGetAnErrorNamingTheCall) {
    for (const Call& c : calls) {
        std::string message;
        std::thread([&] {
            try {
                c.call();
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }).join();
        EXPECT_EQ(message, std::string(c.name) + ": drawing happens on the main thread");
    }
}

TEST(DrawingThread, TheMainThreadDraws) {
    // No renderer is current here, so the shape calls do nothing, but they do not refuse.
    EXPECT_NO_THROW(ofCircle(1, 2, 3));
    EXPECT_NO_THROW(ofVertex(1, 2));
    EXPECT_NO_THROW(ofMesh().draw());
}
}  // namespace
