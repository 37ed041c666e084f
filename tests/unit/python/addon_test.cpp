// The interpreter addon on its own: handle states and sharing, when references are given back,
// the lock being free between operations, standard output per thread, and the C++ side of CallBack.
#include <Python.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ofBindings.h"
#include "ofxPython.h"
#include "script_fixture.h"

namespace {
class Addon : public ScriptFixture {
protected:
    void run(const std::string& script) {
        writeData("demo.py", script);
        interpreter.runScriptFile("demo.py");
    }
    ofxPython interpreter;
};

TEST_F(Addon, HandleStates) {
    interpreter.startInterpreter();
    run("zero = 0\nempty = ''\nnothing = None\n");
    EXPECT_FALSE(ofxPythonObject().isTruthy());
    EXPECT_TRUE(interpreter.lookupGlobal("zero").isTruthy());  // no truth test is made
    EXPECT_TRUE(interpreter.lookupGlobal("empty").isTruthy());
    EXPECT_FALSE(interpreter.lookupGlobal("nothing").isTruthy());
    EXPECT_FALSE(ofxPythonObject::noneObject().isTruthy());
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(interpreter.lookupGlobal("missing").isTruthy());
    EXPECT_EQ(lines, untracedError("KeyError('missing')"));
}

TEST_F(Addon, CopiesShareAndTheLastOneGivesTheReferenceBack) {
    interpreter.startInterpreter();
    run("class Made:\n    def __del__(self): print('freed')\n");
    ofxPythonObject first = interpreter.lookupGlobal("Made").callNoArgs();
    ofxPythonObject second;
    second = first;
    first = ofxPythonObject();
    EXPECT_TRUE(lines.empty());
    second = interpreter.lookupGlobal("Made").attribute("__name__");  // a new value replaces the shared one
    EXPECT_EQ(lines, notice({"freed"}));
}

TEST_F(Addon, ResetGivesFreshGlobalsAndCollectsCycles) {
    interpreter.startInterpreter();
    run("class Cycle:\n    def __del__(self): print('collected')\nc = Cycle()\nc.me = c\nx = 1\n");
    interpreter.resetGlobals();
    EXPECT_EQ(lines, notice({"collected"}));
    run("print(sorted(globals()))\n");
    EXPECT_EQ(lines, notice({"collected", "['__builtins__']"}));
}

TEST_F(Addon, HandleOutlivingTheInterpreterIsDroppedWithoutIt) {
    ofxPythonObject kept;
    {
        ofxPython unstarted;  // never started: it does not count as a holder
        ofxPython holder;
        holder.startInterpreter();
        writeData("demo.py", "class Made:\n    def __del__(self): print('freed')\n");
        holder.runScriptFile("demo.py");
        kept = holder.lookupGlobal("Made").callNoArgs();
    }  // the last started holder: the interpreter shuts down
    EXPECT_TRUE(kept.isTruthy());
    kept = ofxPythonObject();  // must not touch the finalised interpreter
    EXPECT_TRUE(lines.empty());
}

// A thread that sleeps and one that computes without a pause both get their turns.
TEST_F(Addon, ScriptThreadsRunWhileNoOperationIsInProgress) {
    interpreter.startInterpreter();
    run("import threading, time\nticks = [0, 0]\nlast = [0, 0]\n"
        "def tick(slot, pause):\n    while True:\n        ticks[slot] += 1\n        if pause: time.sleep(0.001)\n"
        "threading.Thread(target=tick, args=(0, True)).start()\n"
        "threading.Thread(target=tick, args=(1, False)).start()\n"
        "def report():\n    print(['ran' if t > l else 'starved' for t, l in zip(ticks, last)])\n"
        "    last[:] = ticks\n");
    ofxPythonObject report = interpreter.lookupGlobal("report");
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        report.callNoArgsAndDrop();
    }
    EXPECT_EQ(lines, notice({"['ran', 'ran']", "['ran', 'ran']", "['ran', 'ran']"}));
}

// The interval is short only while the main thread waits for the lock; script code never sees it.
TEST_F(Addon, OperationsLeaveTheSwitchIntervalAsTheScriptSetIt) {
    interpreter.startInterpreter();
    run("import sys, threading\n"
        "def spin():\n    while True: pass\n"
        "threading.Thread(target=spin).start()\n"
        "def report(): print(round(sys.getswitchinterval() * 1e6))\n");
    ofxPythonObject report = interpreter.lookupGlobal("report");
    report.callNoArgsAndDrop();
    for (const char* interval : {"0.001", "1e-05", "0.005"}) {
        run(std::string("sys.setswitchinterval(") + interval + ")\n");
        report.callNoArgsAndDrop();
        report.callNoArgsAndDrop();
    }
    EXPECT_EQ(lines, notice({"5000", "1000", "1000", "10", "10", "5000", "5000"}));
}

TEST_F(Addon, EachThreadsOutputIsJoinedUntilItsOwnNewline) {
    interpreter.startInterpreter();
    // The other thread writes its text, then the main thread its own, then each its newline.
    run("import threading\n"
        "written, go = threading.Event(), threading.Event()\n"
        "def other():\n    print('T02-', end='')\n    written.set()\n    go.wait()\n    print('END')\n"
        "t = threading.Thread(target=other)\nt.start()\nwritten.wait()\n"
        "print('T01-', end='')\ngo.set()\nt.join()\nprint('END')\n");
    EXPECT_EQ(lines, notice({"T02-END", "T01-END"}));
}

TEST_F(Addon, CallBackIsCalledFromAnyThreadAndReportsItsErrors) {
    writeData("helper.py", "");
    interpreter.startInterpreter();
    run("import sys, helper\nfrom openframeworks import CallBack\n"
        "sys.unraisablehook = lambda u: print('unraisable', repr(u.exc_value))\n"
        "helper.good = CallBack(lambda: print('called'))\nhelper.bad = CallBack(lambda: 1 / 0)\n"
        "try:\n    CallBack(3)\nexcept TypeError as e:\n    print(e)\n");
    EXPECT_EQ(lines, notice({"CallBack() argument must be callable, not int"}));
    lines.clear();

    PyGILState_STATE state = PyGILState_Ensure();
    PyObject* helper = PyImport_ImportModule("helper");
    PyObject* good = PyObject_GetAttrString(helper, "good");
    PyObject* bad = PyObject_GetAttrString(helper, "bad");
    CallBack* goodCallBack = ofCallBackFromPython(good);
    CallBack* badCallBack = ofCallBackFromPython(bad);
    EXPECT_EQ(ofCallBackFromPython(helper), nullptr);
    PyGILState_Release(state);
    ASSERT_NE(goodCallBack, nullptr);
    ASSERT_NE(badCallBack, nullptr);

    goodCallBack->call();
    std::thread([&] { goodCallBack->call(); }).join();
    badCallBack->call();
    EXPECT_EQ(lines, notice({"called", "called", "unraisable ZeroDivisionError('division by zero')"}));

    state = PyGILState_Ensure();
    Py_DECREF(bad);
    Py_DECREF(good);
    Py_DECREF(helper);
    PyGILState_Release(state);
}
}  // namespace
