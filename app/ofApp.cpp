#include "ofApp.h"

void ofApp::setup() {}

void ofApp::update() {}

void ofApp::draw() {}

void ofApp::keyReleased(int) {}

void ofApp::dragEvent(ofDragInfo) {}

void ofApp::gotMessage(ofMessage) {}
