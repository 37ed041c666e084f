/*
 * Tests of ofEvent listener bookkeeping and of the app runner's forwarding. The Event tests show
 * listeners keyed by owner address and tag, called in the order they were added, removable one at
 * a time or by owner, and cut short when one throws ofEventAttendedException. The RunApp tests
 * drive ofSetupOpenGL and ofRunApp through a HeadlessWindow whose loop sends only setup and one
 * update. They then call the ofNotify forwarders and check, through the shared calls log, that
 * each reaches the single RecordingApp. The last test checks that ofSetFrameRate holds each
 * ofNotifyUpdate to the target frame time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofBaseRenderer.h"
#include "ofEvents.h"
#include "ofGLProgrammableRenderer.h"

TEST(Event, ListenersRunInOrderAndCanBeRemovedByOwnerAndTag) {
    ofEvent<int> event;
    std::vector<std::string> calls;
    int a = 0, b = 0;  // owners: only their addresses count
    event.add(&a, 0, [&](int& v) { calls.push_back("a0:" + std::to_string(v)); });
    // The tag separates two listeners of the same owner, so remove(&a, 1) below drops only this
    // one.
    event.add(&a, 1, [&](int&) { calls.push_back("a1"); });
    event.add(&b, 0, [&](int&) { calls.push_back("b0"); });
    int value = 7;
    event.notify(value);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0:7", "a1", "b0"}));

    calls.clear();
    event.remove(&a, 1);
    event.notify(value);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0:7", "b0"}));

    // Drops a's remaining listener, leaving only b's.
    event.removeOwner(&a);
    EXPECT_EQ(event.size(), 1u);
}

TEST(Event, AttendedStopsTheNotificationAndListenersMayRemoveThemselves) {
    ofEvent<int> event;
    std::vector<std::string> calls;
    int a, b, c;
    // a removes itself during the first notification; the second notification shows it gone and
    // shows that the notification in progress still went on to b.
    event.add(&a, 0, [&](int&) {
        calls.push_back("a");
        event.removeOwner(&a);
    });
    event.add(&b, 0, [&](int&) {
        calls.push_back("b");
        // b throws every time, so c is never reached; hence the log "a", "b", "b".
        throw ofEventAttendedException();
    });
    event.add(&c, 0, [&](int&) { calls.push_back("c"); });
    int value = 0;
    event.notify(value);
    event.notify(value);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

namespace {
// A log shared by RecordingApp and HeadlessWindow, in call order, and cleared by the tests.
std::vector<std::string> calls;

class RecordingApp : public ofBaseApp {
public:
    void setup() override { calls.push_back("setup"); }
    void update() override { calls.push_back("update"); }
    void keyPressed(int key) override { calls.push_back("press " + std::to_string(key)); }
    void keyReleased(int key) override { calls.push_back("release " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { calls.push_back("move " + pos(x, y)); }
    void mouseDragged(int x, int y, int b) override { calls.push_back("drag " + pos(x, y) + " " + std::to_string(b)); }
    void mousePressed(int x, int y, int b) override { calls.push_back("press " + pos(x, y) + " " + std::to_string(b)); }
    void mouseReleased(int x, int y, int b) override { calls.push_back("release " + pos(x, y) + " " + std::to_string(b)); }
    void windowResized(int w, int h) override { calls.push_back("resize " + pos(w, h)); }
    void windowEntry(int state) override { calls.push_back("entry " + std::to_string(state)); }
    void gotMessage(ofMessage m) override { calls.push_back("message " + m.message); }
    // Only the number of dropped files is logged, so the test checks the count and not the names.
    void dragEvent(ofDragInfo info) override { calls.push_back("files " + std::to_string(info.files.size())); }

private:
    static std::string pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// A window without a screen: set-up and one update, then the loop "ends".
class HeadlessWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int, int, ofWindowMode) override { calls.push_back("window setup"); }
    // Stands in for the event loop: after one setup and one update it returns, which lets ofRunApp
    // return to the test.
    void runAppViaInfiniteLoop(ofBaseApp*) override {
        ofNotifySetup();
        ofNotifyUpdate();
    }
    int getWidth() const override { return 1280; }
    int getHeight() const override { return 720; }
    void setVerticalSync(bool) override {}
};
}  // namespace

TEST(RunApp, ForwardersReachTheCallbacksOfTheOneApplication) {
    HeadlessWindow window;
    // The renderer is chosen before setup; the check below shows that ofSetupOpenGL keeps it.
    ofSetCurrentRenderer(ofGLProgrammableRenderer::TYPE, false);
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    EXPECT_EQ(ofGetCurrentRenderer()->getType(), "ProgrammableGL");  // a chosen renderer is kept

    auto* app = new RecordingApp();
    // Set before the run; the 0 expected afterwards shows that running the app resets it.
    app->mouseX = 9;
    ofRunApp(app);
    EXPECT_EQ(ofGetAppPtr(), app);
    EXPECT_EQ(app->mouseX, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"window setup", "setup", "update"}));

    calls.clear();
    ofNotifyKeyPressed('a');
    ofNotifyKeyReleased('R');
    ofNotifyMouseMoved(3, 4);
    EXPECT_EQ(app->mouseX, 3);
    EXPECT_EQ(app->mouseY, 4);
    ofNotifyMousePressed(5, 6, 2);
    ofNotifyMouseDragged(7, 8, 2);
    ofNotifyMouseReleased(9, 10, 2);
    ofNotifyWindowResized(640, 480);
    ofNotifyWindowEntered(1);
    ofSendMessage("hello");
    ofDragInfo drop;
    drop.files = {"a", "b"};
    // File drops have no forwarder here, so they are sent through the events object directly.
    ofEvents().fileDragEvent.notify(drop);
    EXPECT_EQ(calls, (std::vector<std::string>{"press 97", "release 82", "move 3,4", "press 5,6 2", "drag 7,8 2",
                                               "release 9,10 2", "resize 640,480", "entry 1", "message hello",
                                               "files 2"}));
    // The last mouse event, released at 9,10, leaves the position there, so press, drag and
    // release also update mouseX and mouseY.
    EXPECT_EQ(app->mouseX, 9);
    EXPECT_EQ(app->mouseY, 10);
}

TEST(RunApp, FixedPipelineRendererOnlyWhenNoneWasChosen) {
    HeadlessWindow window;
    // An empty pointer leaves no renderer chosen, so setup falls back to the "GL" renderer.
    ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer>());
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    EXPECT_EQ(ofGetCurrentRenderer()->getType(), "GL");
}

TEST(RunApp, TheFrameLimiterHoldsEveryFrameToTheTargetRate) {
    // 1000 ms / 50 = 20 ms per frame, so ten frames must take at least 200 ms.
    constexpr int target = 50;  // 20 ms a frame
    constexpr int frames = 10;
    ofSetFrameRate(target);
    // A warm-up frame, so the timed frames below are each measured from a frame of this loop.
    ofNotifyUpdate();  // the first frame counts from whenever the last one was
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        ofNotifyUpdate();
        // no frame has been drawn, so the rate is the last frame's own
        EXPECT_LE(ofGetFrameRate(), target * 1.0001f) << "frame " << i;
        EXPECT_GT(ofGetFrameRate(), 0.f) << "frame " << i;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(frames * 1000 / target));
    // Sets the rate back to 0 before later tests in this process.
    ofSetFrameRate(0);
}
