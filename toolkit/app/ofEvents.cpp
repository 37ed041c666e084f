/*
 * Keeps the one set of core events and turns each raw notification into that event's argument
 * struct before notifying its listeners. ofEvents builds the set on its first call as a
 * function-local static. ofRunApp calls it before registering its exit handler, so the set
 * outlives that handler. Messages skip the struct building and go straight to messageEvent.
 */
#include "ofEvents.h"

ofCoreEvents& ofEvents() {
    static ofCoreEvents events;
    return events;
}

namespace {
// Takes the arguments by value, so a temporary built by the notify methods becomes a local that
// notify can hand to listeners taking non-const references.
template <class Args>
void raise(ofEvent<Args>& event, Args args) {
    event.notify(args);
}
ofMouseEventArgs mouse(ofMouseEventArgs::Type type, float x, float y, int button) {
    ofMouseEventArgs args;
    args.type = type;
    args.x = x;
    args.y = y;
    args.button = button;
    return args;
}
ofKeyEventArgs keyArgs(ofKeyEventArgs::Type type, int key) {
    ofKeyEventArgs args;
    args.type = type;
    args.key = key;
    return args;
}
}  // namespace

void ofCoreEvents::notifySetup() { raise(setup, ofEventArgs{}); }
void ofCoreEvents::notifyUpdate() { raise(update, ofEventArgs{}); }
void ofCoreEvents::notifyDraw() { raise(draw, ofEventArgs{}); }
void ofCoreEvents::notifyExit() { raise(exit, ofEventArgs{}); }
void ofCoreEvents::notifyWindowResized(int width, int height) { raise(windowResized, ofResizeEventArgs{width, height}); }
void ofCoreEvents::notifyKeyPressed(int key) { raise(keyPressed, keyArgs(ofKeyEventArgs::Pressed, key)); }
void ofCoreEvents::notifyKeyReleased(int key) { raise(keyReleased, keyArgs(ofKeyEventArgs::Released, key)); }
// A plain move always carries button 0.
void ofCoreEvents::notifyMouseMoved(float x, float y) {
    raise(mouseMoved, mouse(ofMouseEventArgs::Moved, x, y, 0));
}
void ofCoreEvents::notifyMouseDragged(float x, float y, int button) {
    raise(mouseDragged, mouse(ofMouseEventArgs::Dragged, x, y, button));
}
void ofCoreEvents::notifyMousePressed(float x, float y, int button) {
    raise(mousePressed, mouse(ofMouseEventArgs::Pressed, x, y, button));
}
void ofCoreEvents::notifyMouseReleased(float x, float y, int button) {
    raise(mouseReleased, mouse(ofMouseEventArgs::Released, x, y, button));
}
void ofCoreEvents::notifyWindowEntered(int state) { raise(windowEntered, ofEntryEventArgs{state}); }

void ofSendMessage(ofMessage& message) { ofEvents().messageEvent.notify(message); }
// Wraps the text in an ofMessage and goes through the reference overload, so both forms reach the
// same listeners.
void ofSendMessage(const std::string& text) {
    ofMessage message(text);
    ofSendMessage(message);
}
