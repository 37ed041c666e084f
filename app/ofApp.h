#pragma once

#include "ofBaseApp.h"
#include "ofLight.h"
#include "ofMesh.h"
#include "ofSoundPlayer.h"
#include "ofxAssimpModelLoader.h"
#include "ofxPython.h"

class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;
    void keyReleased(int key) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

private:
    // Makes the script instance with myApp and, when there is one, fetches its two drawers.
    void makeScriptInstance(const ofxPythonObject& appFactory);

    ofSoundPlayer soundPlayer;
    ofxPython interpreter;
    ofxPythonObject scriptInstance;
    ofxPythonObject backgroundDrawer;
    ofxPythonObject foregroundDrawer;
    ofxAssimpModelLoader modelLoader;
    ofMesh mesh;
    ofLight light;
};
