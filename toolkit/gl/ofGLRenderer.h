#pragma once
// The fixed-pipeline renderer, installed when nothing chose a renderer before the window opened.
#include "ofBaseRenderer.h"

class ofGLRenderer : public ofBaseRenderer {
public:
    static const std::string TYPE;
    const std::string& getType() const override { return TYPE; }

    void setup() override {}
    void setupGraphicDefaults() override;
    void setupDefaultStyle() override {}
    void finishRender() override {}
};
