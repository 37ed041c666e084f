/*
 * Runs demo.py in an embedded interpreter: its myApp, when defined, makes the instance whose
 * update and two drawer attributes each frame calls; releasing R or r resets the globals and
 * reruns the file.
 */
#include "ofApp.h"

namespace {
const char* const scriptFile = "demo.py";
}

void ofApp::setup() {
    interpreter.startInterpreter();
    interpreter.runScriptFile(scriptFile);
    ofxPythonObject appFactory = interpreter.lookupGlobal("myApp");
    if (appFactory.isTruthy()) makeScriptInstance(appFactory);

    soundPlayer.loadSound("music.mp3", false);
    soundPlayer.play();
}

void ofApp::update() {
    if (scriptInstance.isTruthy()) scriptInstance.callMethodNoArgsAndDrop("update");
}

void ofApp::draw() {
    if (backgroundDrawer.isTruthy()) backgroundDrawer.callNoArgsAndDrop();
    if (foregroundDrawer.isTruthy()) foregroundDrawer.callNoArgsAndDrop();
}

void ofApp::keyReleased(int key) {
    if (key != 'R' && key != 'r') return;
    interpreter.resetGlobals();
    interpreter.runScriptFile(scriptFile);
    ofxPythonObject appFactory = interpreter.lookupGlobal("myApp");
    if (appFactory.isTruthy()) {
        makeScriptInstance(appFactory);
    } else {
        // Updates stop; the last good drawers go on drawing.
        scriptInstance = ofxPythonObject::noneObject();
    }
}

void ofApp::dragEvent(ofDragInfo) {}

void ofApp::gotMessage(ofMessage) {}

void ofApp::makeScriptInstance(const ofxPythonObject& appFactory) {
    scriptInstance = appFactory.callNoArgs();
    // A failed call keeps the previous drawers, which draw goes on calling.
    if (!scriptInstance.isTruthy()) return;
    // The attribute is read once here, by the conversion; a missing one is logged and yields a
    // handle that isTruthy rejects, so draw skips it.
    backgroundDrawer = scriptInstance.attribute("drawbg");
    foregroundDrawer = scriptInstance.attribute("drawfg");
}
