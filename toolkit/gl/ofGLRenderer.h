/*
 * Stands in for a real renderer: every style, transform and drawing call funnels into cannotDraw,
 * which logs one warning for the life of this renderer object and then does nothing. The set-up
 * and finish hooks below are empty and quiet, so installing it through ofSetCurrentRenderer with
 * defaults logs nothing.
 */
#pragma once
// The fixed-pipeline renderer, installed when nothing chose a renderer before the window opened. It
// clears the frame but draws nothing: its first drawing call says so in the log.
#include "ofBaseRenderer.h"

class ofGLRenderer : public ofBaseRenderer {
public:
    static const std::string TYPE;
    const std::string& getType() const override { return TYPE; }

    // Empty and silent, unlike the calls below, so that set-up never counts as an attempt to draw.
    void setup() override {}
    void setupGraphicDefaults() override;
    void setupDefaultStyle() override {}
    void finishRender() override {}

    void setColor(const ofColor&) override { cannotDraw(); }
    void setFillMode(ofFillFlag) override { cannotDraw(); }
    // Answers without warning, reporting filled because no fill mode is stored.
    ofFillFlag getFillMode() const override { return OF_FILLED; }
    void setLineWidth(float) override { cannotDraw(); }
    void setCircleResolution(int) override { cannotDraw(); }
    void setBlendMode(ofBlendMode) override { cannotDraw(); }
    void pushStyle() override { cannotDraw(); }
    void popStyle() override { cannotDraw(); }

    void pushMatrix() override { cannotDraw(); }
    void popMatrix() override { cannotDraw(); }
    void translate(float, float, float) override { cannotDraw(); }
    void rotate(float, float, float, float) override { cannotDraw(); }
    void scale(float, float, float) override { cannotDraw(); }

    void drawCircle(float, float, float, float) override { cannotDraw(); }
    void drawEllipse(float, float, float, float, float) override { cannotDraw(); }
    void drawRect(float, float, float, float, float) override { cannotDraw(); }
    void drawLine(const ofVec3f&, const ofVec3f&) override { cannotDraw(); }
    void drawTriangle(const ofVec3f&, const ofVec3f&, const ofVec3f&) override { cannotDraw(); }
    void drawPolygon(const std::vector<ofVec3f>&, bool) override { cannotDraw(); }
    void drawMesh(const ofMesh&, bool) override { cannotDraw(); }
    void drawString(const std::string&, const ofVec3f&) override { cannotDraw(); }

private:
    void cannotDraw();
    // Set by the first cannotDraw; it belongs to this object, so a fresh renderer warns again.
    bool warned = false;
};
