#pragma once
// Window set-up, the application's hand-over to the frame loop, and the exit path.
#include <memory>

#include "ofAppBaseWindow.h"

class ofBaseApp;

template <class T>
using ofPtr = std::shared_ptr<T>;

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, ofWindowMode mode);
// Called by a window once its OpenGL context is current: loads GL and sets up the renderer.
void ofSetupGraphicsContext(ofAppBaseWindow* window);
void ofRunApp(ofBaseApp* app);
// Ends the process through the exit path; from another thread, at the main thread's next frame.
void ofExit(int status = 0);
// ofRunApp makes SIGINT, SIGTERM and SIGHUP end the process through the exit path with status 128 +
// the signal's number. The interrupt, when set, is called from the signal handler so that a call
// stuck on the main thread can be broken off: it must be async-signal-safe.
void ofSetSignalInterrupt(void (*interrupt)());

ofBaseApp* ofGetAppPtr();
void ofSetEscapeQuitsApp(bool quits);

int ofGetWidth();
int ofGetHeight();
int ofGetWindowWidth();
int ofGetWindowHeight();
int ofGetMouseX();
int ofGetMouseY();
unsigned long long ofGetFrameNum();
float ofGetFrameRate();
void ofSetFrameRate(int targetRate);  // 0: unlimited
void ofSetVerticalSync(bool enabled);

// Raised by the window; each becomes one of the core events.
void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMousePressed(int x, int y, int button);
void ofNotifyMouseReleased(int x, int y, int button);
void ofNotifyMouseDragged(int x, int y, int button);
void ofNotifyMouseMoved(int x, int y);
void ofNotifyWindowEntered(int state);
void ofNotifyWindowResized(int width, int height);
