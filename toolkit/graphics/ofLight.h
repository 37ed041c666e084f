#pragma once
// A light; it touches OpenGL only once enabled.
#include "ofColor.h"
#include "ofVectorMath.h"

class ofLight {
public:
    bool getIsEnabled() const { return enabled; }
    void setPosition(const ofVec3f& p) { position = p; }
    const ofVec3f& getPosition() const { return position; }
    void setDiffuseColor(const ofColor& c) { diffuse = c; }
    const ofColor& getDiffuseColor() const { return diffuse; }

private:
    bool enabled = false;
    ofVec3f position;
    ofColor diffuse;
};
