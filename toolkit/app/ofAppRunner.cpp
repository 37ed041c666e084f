#include "ofAppRunner.h"

#include <GL/glew.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "ofAppService.h"
#include "ofBaseApp.h"
#include "ofBaseRenderer.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
constexpr int OF_KEY_ESC = 27;

// The app core's state. Written and read on the main thread, but for: the exit request, which any
// thread or the signal handler may make; the services, under their mutex.
struct AppState {
    ofPtr<ofAppBaseWindow> currentWindow;
    bool escapeQuits = true;
    int mouseX = 0;
    int mouseY = 0;

    // Set by ofExit on another thread; the main thread ends the process at its next frame.
    std::atomic<bool> exitRequested{false};
    std::atomic<int> requestedStatus{0};

    unsigned long long frameNum = 0;
    float frameRate = 0;
    int targetFrameRate = 0;
    std::chrono::steady_clock::time_point lastFrame;
    bool exitHandlerRegistered = false;

    // The signal handler touches these and the exit request: lock-free atomics only.
    std::atomic<bool> exitPathRunning{false};
    std::atomic<bool> endSignalled{false};
    std::atomic<void (*)()> signalInterrupt{nullptr};

    std::mutex servicesMutex;
    std::vector<ofAppService*> services;
    ofBaseApp* runningApp = nullptr;  // handed to services that register later; under servicesMutex
};
AppState state;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<void (*)()>::is_always_lock_free);

// The application lives in a static holder, so it is destroyed among the static objects at exit,
// after the exit handler that was registered once the holder existed.
ofPtr<ofBaseApp>& appHolder() {
    static ofPtr<ofBaseApp> holder;
    return holder;
}

void removeListeners(ofBaseApp* app) {
    ofCoreEvents& e = ofEvents();
    e.setup.removeOwner(app);
    e.update.removeOwner(app);
    e.draw.removeOwner(app);
    e.exit.removeOwner(app);
    e.windowResized.removeOwner(app);
    e.keyPressed.removeOwner(app);
    e.keyReleased.removeOwner(app);
    e.mouseMoved.removeOwner(app);
    e.mouseDragged.removeOwner(app);
    e.mousePressed.removeOwner(app);
    e.mouseReleased.removeOwner(app);
    e.windowEntered.removeOwner(app);
    e.messageEvent.removeOwner(app);
    e.fileDragEvent.removeOwner(app);
}

void addListeners(ofBaseApp* app) {
    ofCoreEvents& e = ofEvents();
    e.setup.add(app, 0, [app](ofEventArgs& a) { app->setup(a); });
    e.update.add(app, 0, [app](ofEventArgs& a) { app->update(a); });
    e.draw.add(app, 0, [app](ofEventArgs& a) { app->draw(a); });
    e.exit.add(app, 0, [app](ofEventArgs& a) { app->exit(a); });
    e.windowResized.add(app, 0, [app](ofResizeEventArgs& a) { app->windowResized(a); });
    e.keyPressed.add(app, 0, [app](ofKeyEventArgs& a) { app->keyPressed(a); });
    e.keyReleased.add(app, 0, [app](ofKeyEventArgs& a) { app->keyReleased(a); });
    e.mouseMoved.add(app, 0, [app](ofMouseEventArgs& a) { app->mouseMoved(a); });
    e.mouseDragged.add(app, 0, [app](ofMouseEventArgs& a) { app->mouseDragged(a); });
    e.mousePressed.add(app, 0, [app](ofMouseEventArgs& a) { app->mousePressed(a); });
    e.mouseReleased.add(app, 0, [app](ofMouseEventArgs& a) { app->mouseReleased(a); });
    e.windowEntered.add(app, 0, [app](ofEntryEventArgs& a) { app->windowEntry(a); });
    e.messageEvent.add(app, 0, [app](ofMessage& a) { app->messageReceived(a); });
    e.fileDragEvent.add(app, 0, [app](ofDragInfo& a) { app->dragged(a); });
}

// The main thread ends the process with this status at its next frame. Safe in a signal handler.
void requestExit(int status) {
    state.requestedStatus = status;
    state.exitRequested = true;
}

// SIGINT, SIGTERM and SIGHUP: the main thread ends through the exit path at its next frame, and a
// call stuck on it is interrupted so that it gets there. Asked again, or while the exit path runs
// (waiting for script threads, say), the process ends at once.
void onEndSignal(int signo) {
    if (state.exitPathRunning || state.endSignalled.exchange(true)) _exit(128 + signo);
    requestExit(128 + signo);
    if (void (*interrupt)() = state.signalInterrupt) interrupt();
}

void catchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous = {};
        // One ignored from the start (nohup, a background job) stays ignored.
        if (sigaction(signo, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signo, &action, nullptr);
    }
}

void exitIfRequested() {
    if (state.exitRequested) std::exit(state.requestedStatus);
}

void exitHandler() {
    state.exitPathRunning = true;
    ofEvents().notifyExit();
    if (appHolder()) removeListeners(appHolder().get());
    std::vector<ofAppService*> services;
    {
        std::lock_guard<std::mutex> lock(state.servicesMutex);
        services = state.services;
    }
    for (ofAppService* service : services) service->close();
}
}  // namespace

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, ofWindowMode mode) {
    // The toolkit refers to the window without owning it.
    state.currentWindow = ofPtr<ofAppBaseWindow>(window, [](ofAppBaseWindow*) {});
    if (!ofGetCurrentRenderer()) ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
    window->setupOpenGL(width, height, mode);
}

void ofSetupGraphicsContext(ofAppBaseWindow* window) {
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();  // GLEW's probing may leave an error behind
    ofBaseRenderer& renderer = *ofGetCurrentRenderer();
    renderer.setup();
    renderer.setupGraphicDefaults();
    renderer.setupDefaultStyle();
    renderer.setBackgroundColor(ofColor(200, 200, 200, 255));
    window->setVerticalSync(true);
}

void ofRunApp(ofBaseApp* app) {
    // Statics die in reverse order of construction: the events and the holder must outlive the
    // exit handler, so both exist before it is registered.
    ofEvents();
    ofPtr<ofBaseApp>& holder = appHolder();
    holder = ofPtr<ofBaseApp>(app);
    {
        std::lock_guard<std::mutex> lock(state.servicesMutex);
        state.runningApp = app;
        for (ofAppService* service : state.services) service->appStarted(app);
    }
    app->mouseX = 0;
    app->mouseY = 0;
    if (!state.exitHandlerRegistered) {
        std::atexit(exitHandler);
        state.exitHandlerRegistered = true;
    }
    ofRecordWorkingDirectory();
    catchEndSignals();
    addListeners(app);
    state.lastFrame = std::chrono::steady_clock::now();
    state.currentWindow->runAppViaInfiniteLoop(app);
}

void ofRegisterAppService(ofAppService& service) {
    std::lock_guard<std::mutex> lock(state.servicesMutex);
    state.services.push_back(&service);
    if (state.runningApp) service.appStarted(state.runningApp);
}

void ofExit(int status) {
    if (ofIsMainThread()) std::exit(status);
    // The exit path tears down what the main thread is using: it has to run there.
    requestExit(status);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void ofSetSignalInterrupt(void (*interrupt)()) { state.signalInterrupt = interrupt; }

ofBaseApp* ofGetAppPtr() { return appHolder().get(); }
void ofSetEscapeQuitsApp(bool quits) { state.escapeQuits = quits; }

int ofGetWidth() { return state.currentWindow ? state.currentWindow->getWidth() : 0; }
int ofGetHeight() { return state.currentWindow ? state.currentWindow->getHeight() : 0; }
int ofGetWindowWidth() { return ofGetWidth(); }
int ofGetWindowHeight() { return ofGetHeight(); }
int ofGetMouseX() { return state.mouseX; }
int ofGetMouseY() { return state.mouseY; }
unsigned long long ofGetFrameNum() { return state.frameNum; }
float ofGetFrameRate() { return state.frameRate; }
void ofSetFrameRate(int targetRate) { state.targetFrameRate = targetRate > 0 ? targetRate : 0; }
void ofSetVerticalSync(bool enabled) {
    if (state.currentWindow) state.currentWindow->setVerticalSync(enabled);
}

void ofNotifySetup() { ofEvents().notifySetup(); }

void ofNotifyUpdate() {
    exitIfRequested();
    auto now = std::chrono::steady_clock::now();
    if (state.targetFrameRate > 0) {
        auto period = std::chrono::microseconds(1000000 / state.targetFrameRate);
        if (now - state.lastFrame < period) {
            std::this_thread::sleep_until(state.lastFrame + period);
            now = std::chrono::steady_clock::now();
        }
    }
    double seconds = std::chrono::duration<double>(now - state.lastFrame).count();
    if (seconds > 0) {
        float instant = static_cast<float>(1.0 / seconds);
        state.frameRate = state.frameNum == 0 ? instant : 0.9f * state.frameRate + 0.1f * instant;
    }
    state.lastFrame = now;
    ofEvents().notifyUpdate();
}

void ofNotifyDraw() {
    exitIfRequested();  // an interrupted update ends here, before the drawing calls
    ofBaseRenderer& renderer = *ofGetCurrentRenderer();
    renderer.startRender(ofGetWidth(), ofGetHeight());
    ofEvents().notifyDraw();
    renderer.finishRender();
    ++state.frameNum;
}

void ofNotifyKeyPressed(int key) {
    ofEvents().notifyKeyPressed(key);
    if (key == OF_KEY_ESC && state.escapeQuits) ofExit(0);
}
void ofNotifyKeyReleased(int key) { ofEvents().notifyKeyReleased(key); }

void ofNotifyMousePressed(int x, int y, int button) {
    state.mouseX = x;
    state.mouseY = y;
    ofEvents().notifyMousePressed(x, y, button);
}
void ofNotifyMouseReleased(int x, int y, int button) {
    state.mouseX = x;
    state.mouseY = y;
    ofEvents().notifyMouseReleased(x, y, button);
}
void ofNotifyMouseDragged(int x, int y, int button) {
    state.mouseX = x;
    state.mouseY = y;
    ofEvents().notifyMouseDragged(x, y, button);
}
void ofNotifyMouseMoved(int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    ofEvents().notifyMouseMoved(x, y);
}
void ofNotifyWindowEntered(int state) { ofEvents().notifyWindowEntered(state); }
void ofNotifyWindowResized(int width, int height) { ofEvents().notifyWindowResized(width, height); }
