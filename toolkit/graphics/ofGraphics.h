#pragma once
// The drawing interface: background, style, shapes, transforms and text, in window coordinates
// (origin top left, y down).
#include <string>

#include "ofColor.h"
#include "ofGraphicsConstants.h"
#include "ofVectorMath.h"

// Drawing belongs to the main thread: the renderer's batch, style and matrices are the frame's, and
// the main thread flushes them while script threads run. On any other thread this throws
// std::runtime_error naming the call; every drawing, style, transform, background, blending, text
// and mesh-drawing call asks it first.
void ofRequireDrawingThread(const char* call);

void ofBackground(float gray, float alpha = 255);
void ofBackground(float red, float green, float blue, float alpha = 255);
void ofBackground(const ofColor& color);
void ofBackgroundHex(int hexColor, float alpha = 255);
void ofClear(float gray, float alpha = 0);
void ofClear(float red, float green, float blue, float alpha = 0);
void ofClear(const ofColor& color);
void ofSetBackgroundAuto(bool automatic);
bool ofGetBackgroundAuto();
ofColor ofGetBackground();

void ofSetColor(float gray);
void ofSetColor(float red, float green, float blue);
void ofSetColor(float red, float green, float blue, float alpha);
void ofSetColor(const ofColor& color);
void ofSetColor(const ofColor& color, float alpha);
void ofSetHexColor(int hexColor);
void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetLineWidth(float width);
void ofSetCircleResolution(int resolution);
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableBlendMode(ofBlendMode mode);
void ofPushStyle();
void ofPopStyle();

void ofCircle(float x, float y, float radius);
void ofCircle(float x, float y, float z, float radius);
void ofCircle(const ofPoint& center, float radius);
void ofEllipse(float x, float y, float width, float height);
void ofEllipse(float x, float y, float z, float width, float height);
void ofEllipse(const ofPoint& center, float width, float height);
void ofRect(float x, float y, float width, float height);
void ofRect(float x, float y, float z, float width, float height);
void ofRect(const ofPoint& corner, float width, float height);
void ofLine(float x1, float y1, float x2, float y2);
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2);
void ofLine(const ofPoint& from, const ofPoint& to);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3);
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c);
void ofBeginShape();
void ofVertex(float x, float y);
void ofVertex(float x, float y, float z);
void ofVertex(const ofPoint& point);
void ofEndShape(bool close = false);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofTranslate(const ofPoint& offset);
void ofRotate(float degrees);
void ofRotate(float degrees, float axisX, float axisY, float axisZ);
void ofRotateX(float degrees);
void ofRotateY(float degrees);
void ofRotateZ(float degrees);
void ofScale(float x, float y, float z = 1);

void ofDrawBitmapString(const std::string& text, float x, float y);
void ofDrawBitmapString(const std::string& text, const ofPoint& position);
