#pragma once
// The built-in modules that give scripts the toolkit: generated bindings and the hand-written extra.
struct _object;

extern "C" _object* PyInit__openframeworks(void);
extern "C" _object* PyInit__openframeworks_extra(void);

// A Python callable held on the C++ side, so toolkit code can call it back later, from any thread.
class CallBack {
public:
    explicit CallBack(_object* callable);  // takes its own reference; the caller holds the lock
    ~CallBack();
    CallBack(const CallBack&) = delete;
    CallBack& operator=(const CallBack&) = delete;

    // Calls it with no arguments, taking the interpreter lock itself. An error it raises has no
    // caller to go to, so it is written to sys.stderr as an unraisable one.
    void call();

private:
    _object* callable;
};

// The holder inside a script's _openframeworks_extra.CallBack, or nullptr for any other object.
CallBack* ofCallBackFromPython(_object* object);
