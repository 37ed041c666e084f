/*
 * Typed publish-subscribe events. Each ofEvent keeps a mutex-guarded list of callbacks keyed by
 * owner and tag, and notify passes one argument object by reference to each listener in the order
 * they were last added. ofCoreEvents bundles one event per frame stage or kind of window input,
 * each with its own argument struct, and declares the notify helpers that fill those structs.
 */
#pragma once
// Events with listeners; the toolkit's core events that reach the application.
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ofVectorMath.h"

class ofEventAttendedException {};  // a listener throws it to stop the notification

template <class Args>
class ofEvent {
public:
    using Callback = std::function<void(Args&)>;

    // A listener is known by its owner and a tag, so it can be removed again.
    void add(const void* owner, int tag, Callback callback) {
        std::lock_guard<std::mutex> lock(mutex);
        // Adding the same owner and tag again replaces the old callback, so a pair is never listed
        // twice. The new callback moves to the end of the order.
        eraseIf([&](const Listener& l) { return l.owner == owner && l.tag == tag; });
        listeners.push_back({owner, tag, std::move(callback)});
    }
    void remove(const void* owner, int tag) {
        std::lock_guard<std::mutex> lock(mutex);
        // Removing a pair that is not listed does nothing.
        eraseIf([&](const Listener& l) { return l.owner == owner && l.tag == tag; });
    }
    void removeOwner(const void* owner) {
        std::lock_guard<std::mutex> lock(mutex);
        // Drops every listener of this owner, whatever its tag.
        eraseIf([&](const Listener& l) { return l.owner == owner; });
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex);
        return listeners.size();
    }

    // Messages may be sent from any thread, so the list is guarded; listeners run on a copy of it,
    // so they may add or remove listeners while they run.
    void notify(Args& args) {
        std::vector<Listener> current;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The copy is taken under the lock and the callbacks run outside it. A listener
            // removed during this notification still runs in it, and one added during it is first
            // called on the next notification.
            current = listeners;
        }
        // An ofEventAttendedException ends the loop: the listeners after the thrower are skipped
        // and notify returns normally. Any other exception propagates to the caller.
        try {
            for (Listener& l : current) l.callback(args);
        } catch (ofEventAttendedException&) {
        }
    }

private:
    struct Listener {
        const void* owner;
        int tag;
        Callback callback;
    };
    // Callers hold the mutex; it is not taken here.
    template <class Predicate>
    void eraseIf(Predicate predicate) {
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), predicate), listeners.end());
    }

    // Mutable so that the const size() can lock it.
    mutable std::mutex mutex;
    std::vector<Listener> listeners;
};

struct ofEventArgs {};

struct ofKeyEventArgs {
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;
};

struct ofMouseEventArgs {
    enum Type { Pressed, Moved, Released, Dragged };
    Type type = Moved;
    float x = 0;
    float y = 0;
    int button = 0;
};

struct ofResizeEventArgs {
    int width = 0;
    int height = 0;
};

struct ofEntryEventArgs {
    int state = 0;
};

struct ofMessage {
    explicit ofMessage(const std::string& message = "") : message(message) {}
    std::string message;
};

struct ofDragInfo {
    std::vector<std::string> files;
    ofPoint position;
};

struct ofCoreEvents {
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofEntryEventArgs> windowEntered;
    ofEvent<ofMessage> messageEvent;
    ofEvent<ofDragInfo> fileDragEvent;

    void notifySetup();
    void notifyUpdate();
    void notifyDraw();
    void notifyExit();
    void notifyWindowResized(int width, int height);
    void notifyKeyPressed(int key);
    void notifyKeyReleased(int key);
    void notifyMouseMoved(float x, float y);
    void notifyMouseDragged(float x, float y, int button);
    void notifyMousePressed(float x, float y, int button);
    void notifyMouseReleased(float x, float y, int button);
    void notifyWindowEntered(int state);
};

ofCoreEvents& ofEvents();
void ofSendMessage(const std::string& message);
void ofSendMessage(ofMessage& message);
