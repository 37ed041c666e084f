#pragma once
// The programmable-pipeline renderer (OpenGL 3.2+, GLSL 1.50 shaders).
#include "ofBaseRenderer.h"

class ofGLProgrammableRenderer : public ofBaseRenderer {
public:
    static const std::string TYPE;
    const std::string& getType() const override { return TYPE; }

    void setup() override;
    void setupGraphicDefaults() override;
    void setupDefaultStyle() override;
    void finishRender() override;
};
