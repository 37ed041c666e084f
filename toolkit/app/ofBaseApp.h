/*
 * Each app callback comes in two forms: an overload taking the event's argument struct, which the
 * core listeners call, and a plain overload with an empty body. By default the struct form unpacks
 * its fields and forwards to the plain form, so an app overrides whichever form it prefers. The
 * mouse struct forms first copy the position into the public mouseX and mouseY. The sound classes
 * chain the same way, from the device-aware overload to the three-argument one, and from there to
 * audioReceived or audioRequested.
 */
#pragma once
// The application base class: callbacks the frame loop reaches through the event forwarders.
#include "ofEvents.h"

class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    virtual void audioIn(float* input, int bufferSize, int nChannels) { audioReceived(input, bufferSize, nChannels); }
    // Drops deviceID and tickCount, so an app that overrides only the three-argument form, or
    // audioReceived, still gets every buffer.
    virtual void audioIn(float* input, int bufferSize, int nChannels, int deviceID, long long tickCount) {
        (void)deviceID;
        (void)tickCount;
        audioIn(input, bufferSize, nChannels);
    }
    virtual void audioReceived(float*, int, int) {}
};

class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(float* output, int bufferSize, int nChannels) { audioRequested(output, bufferSize, nChannels); }
    virtual void audioOut(float* output, int bufferSize, int nChannels, int deviceID, long long tickCount) {
        (void)deviceID;
        (void)tickCount;
        audioOut(output, bufferSize, nChannels);
    }
    virtual void audioRequested(float*, int, int) {}
};

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    // ofRunApp sets both to 0 again before the loop starts.
    ofBaseApp() : mouseX(0), mouseY(0) {}
    ~ofBaseApp() override = default;

    virtual void setup(ofEventArgs&) { setup(); }
    virtual void setup() {}
    virtual void update(ofEventArgs&) { update(); }
    virtual void update() {}
    virtual void draw(ofEventArgs&) { draw(); }
    virtual void draw() {}
    virtual void exit(ofEventArgs&) { exit(); }
    virtual void exit() {}

    virtual void windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }
    virtual void windowResized(int, int) {}

    virtual void keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
    virtual void keyPressed(int) {}
    virtual void keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }
    virtual void keyReleased(int) {}

    // A subclass that overrides a struct form here skips storeMouse, so mouseX and mouseY stop
    // following the mouse for that event unless the override calls the base.
    virtual void mouseMoved(ofMouseEventArgs& mouse) {
        storeMouse(mouse);
        mouseMoved(mouseX, mouseY);
    }
    virtual void mouseMoved(int, int) {}
    virtual void mouseDragged(ofMouseEventArgs& mouse) {
        storeMouse(mouse);
        mouseDragged(mouseX, mouseY, mouse.button);
    }
    virtual void mouseDragged(int, int, int) {}
    virtual void mousePressed(ofMouseEventArgs& mouse) {
        storeMouse(mouse);
        mousePressed(mouseX, mouseY, mouse.button);
    }
    virtual void mousePressed(int, int, int) {}
    virtual void mouseReleased(ofMouseEventArgs& mouse) {
        storeMouse(mouse);
        mouseReleased(mouseX, mouseY, mouse.button);
    }
    virtual void mouseReleased(int, int, int) {}

    virtual void dragEvent(ofDragInfo) {}
    virtual void gotMessage(ofMessage) {}

    virtual void windowEntry(ofEntryEventArgs& entry) { windowEntry(entry.state); }
    virtual void windowEntry(int) {}

    // These are the entry points the listeners call; each passes its argument by value to
    // dragEvent or gotMessage.
    virtual void dragged(ofDragInfo& drag) { dragEvent(drag); }
    virtual void messageReceived(ofMessage& message) { gotMessage(message); }

    int mouseX;
    int mouseY;

private:
    // The coordinates arrive as floats and are truncated toward zero, so 12.9 becomes 12 and -0.5
    // becomes 0.
    void storeMouse(const ofMouseEventArgs& mouse) {
        mouseX = static_cast<int>(mouse.x);
        mouseY = static_cast<int>(mouse.y);
    }
};
