#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "ofxPython.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <vector>

#include "ofAppRunner.h"
#include "ofBindings.h"
#include "ofEvents.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
// The addon's process-wide state, touched only from the thread that started the interpreter.
struct AddonState {
    int startedHolders = 0;
    int lockNesting = 0;
    PyThreadState* mainState = nullptr;
    bool modulesRegistered = false;  // the built-in modules, registered once before the first start
};
AddonState state;

// How long the script's threads get to end after SystemExit before exit gives up on them.
constexpr double threadGraceSeconds = 1.0;

// Set from the signal handler: the program is ending, and the KeyboardInterrupt that breaks the
// running script call off is the way out, not a script error.
std::atomic<bool> interruptedForExit{false};

const char* const nullWarning = "WARNING! make_object_owned: creating ofxPythonObject with NULL";

// Sets up sys.path and routes standard output into the log, one message per line written. Each
// thread's pending text is its own, so lines that threads print at once are not merged. SIGINT's
// handler here is what the toolkit's interrupt raises in the main thread; the C handler that
// Python installs with it is replaced by the toolkit's again.
const char* const startCode = R"(
import signal
import sys
import threading
signal.signal(signal.SIGINT, signal.default_int_handler)
sys.path.append(".")
sys.path.append("data")

class StdoutCatcher:
    def __init__(self):
        self.pending = threading.local()

    def write(self, text):
        from openframeworks import ofLog, OF_LOG_NOTICE
        pieces = self.pending.__dict__.setdefault("pieces", [])
        if text.endswith("\n"):
            pieces.append(text[:-1])
            ofLog(OF_LOG_NOTICE, "".join(pieces))
            pieces.clear()
        else:
            pieces.append(text)
        return len(text)

    def flush(self):
        pass

sys.stdout = StdoutCatcher()
)";

// While the main thread waits for the lock, the thread holding it is asked to hand it over after this
// long instead of the interpreter's switch interval (5 ms by default): with script threads that
// compute, each take of a frame would otherwise cost about that interval for every one of them.
constexpr unsigned long waitingSwitchMicroseconds = 20;

// Taken around every operation; only the outermost one restores and saves the main thread's state.
class InterpreterLock {
public:
    InterpreterLock() {
        if (state.lockNesting++ == 0) take();
    }
    ~InterpreterLock() {
        if (--state.lockNesting == 0) state.mainState = PyEval_SaveThread();
    }
    InterpreterLock(const InterpreterLock&) = delete;
    InterpreterLock& operator=(const InterpreterLock&) = delete;

private:
    // The short interval lasts only while the main thread waits: script threads switch among
    // themselves as usual, and an interval that a script set meanwhile is kept.
    static void take() {
        unsigned long usual = _PyEval_GetSwitchInterval();
        bool shorten = usual > waitingSwitchMicroseconds;
        if (shorten) _PyEval_SetSwitchInterval(waitingSwitchMicroseconds);
        PyEval_RestoreThread(state.mainState);
        if (shorten && _PyEval_GetSwitchInterval() == waitingSwitchMicroseconds) _PyEval_SetSwitchInterval(usual);
    }
};

void logLine(const std::string& message) { ofLogNotice() << message; }

// The text of a str object; errors are cleared, since this runs inside error reports.
std::string textOf(PyObject* text) {
    const char* utf8 = text ? PyUnicode_AsUTF8(text) : nullptr;
    if (!utf8) {
        PyErr_Clear();
        return std::string();
    }
    return utf8;
}

void logTracebackLines(PyObject* traceback) {
    PyObject* module = PyImport_ImportModule("traceback");
    PyObject* entries = module ? PyObject_CallMethod(module, "format_tb", "O", traceback) : nullptr;
    Py_ssize_t count = entries ? PyList_Size(entries) : 0;
    for (Py_ssize_t i = 0; i < count; ++i) {
        std::istringstream entry(textOf(PyList_GetItem(entries, i)));
        for (std::string line; std::getline(entry, line);) logLine(line);
    }
    PyErr_Clear();
    Py_XDECREF(entries);
    Py_XDECREF(module);
}

// Fetches and clears the pending error and writes it to the log.
void reportError() {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (!traceback) logLine(nullWarning);
    logLine("Python Error: ");
    if (traceback) logTracebackLines(traceback);
    PyObject* representation = PyObject_Repr(value ? value : Py_None);
    logLine("\tError: " + textOf(representation));
    Py_XDECREF(representation);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

// Async-signal-safe: the interpreter raises KeyboardInterrupt in the main thread's next bytecode.
void interruptForExit() {
    interruptedForExit = true;
    PyErr_SetInterrupt();
}

// When no script call was running to take the interrupt, it is still pending: drop it, so that the
// exit path's own Python code (the instance's __del__, stopping the threads) runs undisturbed.
void dropExitInterrupt() {
    if (!interruptedForExit) return;
    InterpreterLock lock;
    if (PyErr_CheckSignals() < 0) PyErr_Clear();
}

// Raises SystemExit in every interpreter thread but this one, then gives the ones that finalisation
// would join (the non-daemon ones) a moment to end. False when such a thread is still running: it is
// blocked outside the interpreter, where no exception reaches it.
bool stopScriptThreads() {
    PyObject* threading = PyImport_ImportModule("threading");
    PyObject* list = threading ? PyObject_CallMethod(threading, "enumerate", nullptr) : nullptr;
    Py_XDECREF(threading);
    if (!list) {
        reportError();
        return true;
    }
    unsigned long self = PyThread_get_thread_ident();
    PyObject* systemExit = PyDict_GetItemString(PyEval_GetBuiltins(), "SystemExit");

    std::vector<PyObject*> others;
    for (Py_ssize_t i = 0; i < PyList_Size(list); ++i) {
        PyObject* thread = PyList_GetItem(list, i);
        PyObject* identObject = PyObject_GetAttrString(thread, "ident");
        unsigned long ident = identObject ? PyLong_AsUnsignedLong(identObject) : 0;
        Py_XDECREF(identObject);
        PyErr_Clear();
        if (ident == self) continue;
        others.push_back(thread);
        if (PyThreadState_SetAsyncExc(ident, systemExit) != 1)
            ofLogNotice() << "Failed attewmpt to shut down thread " << ident;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(threadGraceSeconds);
    bool allEnded = true;
    for (PyObject* thread : others) {
        PyObject* daemon = PyObject_GetAttrString(thread, "daemon");
        bool isDaemon = daemon == Py_True;
        Py_XDECREF(daemon);
        if (isDaemon) continue;
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        Py_XDECREF(PyObject_CallMethod(thread, "join", "d", left > 0 ? left : 0.0));
        PyObject* alive = PyObject_CallMethod(thread, "is_alive", nullptr);
        if (alive != Py_False) allEnded = false;
        Py_XDECREF(alive);
        PyErr_Clear();
    }
    Py_DECREF(list);
    return allEnded;
}

void startPython() {
    if (!state.modulesRegistered) {
        PyImport_AppendInittab("_openframeworks", PyInit__openframeworks);
        PyImport_AppendInittab("_openframeworks_extra", PyInit__openframeworks_extra);
        state.modulesRegistered = true;
    }
    // The interpreter's own SIGINT handler would turn Ctrl-C into an error of whatever script call
    // runs; the toolkit's ends the program, and breaks such a call off through the interrupt.
    struct sigaction toolkitInterrupt = {};
    sigaction(SIGINT, nullptr, &toolkitInterrupt);
    Py_Initialize();
    // The main thread holds the lock from here until its state is saved below.
    state.lockNesting = 1;
    PyObject* bindings = PyImport_ImportModule("_openframeworks");
    PyObject* extra = bindings ? PyImport_ImportModule("_openframeworks_extra") : nullptr;
    PyObject* mainModule = extra ? PyImport_AddModule("__main__") : nullptr;
    if (mainModule) {
        PyObject* mainGlobals = PyModule_GetDict(mainModule);
        Py_XDECREF(PyRun_String(startCode, Py_file_input, mainGlobals, mainGlobals));
    }
    Py_XDECREF(extra);
    Py_XDECREF(bindings);
    if (PyErr_Occurred()) reportError();
    sigaction(SIGINT, &toolkitInterrupt, nullptr);
    ofSetSignalInterrupt(interruptForExit);
    ofEvents().exit.add(&interruptedForExit, 0, [](ofEventArgs&) { dropExitInterrupt(); });
    state.lockNesting = 0;
    state.mainState = PyEval_SaveThread();
}

void stopPython() {
    // ofExit called by the script: its call is still running on this thread, so the interpreter
    // must stay up under it.
    bool callRunning = state.lockNesting > 0;
    bool threadsEnded;
    {
        InterpreterLock lock;
        threadsEnded = stopScriptThreads();
    }
    // Finalising would join a thread that cannot be stopped and never return; the process is
    // ending anyway and takes such a thread with it.
    if (callRunning || !threadsEnded) return;
    ofSetSignalInterrupt(nullptr);
    ofEvents().exit.removeOwner(&interruptedForExit);
    PyEval_RestoreThread(state.mainState);
    state.mainState = nullptr;
    Py_Finalize();
}
}  // namespace

struct ofxPythonObject::Reference {
    explicit Reference(PyObject* object) : object(object) {}
    ~Reference() {
        if (!object || state.startedHolders == 0) return;
        InterpreterLock lock;
        Py_DECREF(object);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    PyObject* const object;
};

ofxPythonObject ofxPythonObject::makeOwned(_object* object) {
    if (!object && interruptedForExit && PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) {
        PyErr_Clear();
    } else if (!object) {
        logLine(nullWarning);
        reportError();
    }
    ofxPythonObject handle;
    handle.reference = std::make_shared<Reference>(object);
    return handle;
}

ofxPythonObject ofxPythonObject::noneObject() {
    InterpreterLock lock;
    return makeOwned(Py_NewRef(Py_None));
}

_object* ofxPythonObject::object() const { return reference ? reference->object : nullptr; }

bool ofxPythonObject::isTruthy() const {
    PyObject* held = object();
    return held && held != Py_None;
}

ofxPythonObject ofxPythonObject::callNoArgs() const {
    InterpreterLock lock;
    return makeOwned(PyObject_CallObject(reference->object, nullptr));
}

ofxPythonObject ofxPythonObject::callMethodNoArgs(const std::string& name) const {
    InterpreterLock lock;
    return makeOwned(PyObject_CallMethod(reference->object, name.c_str(), nullptr));
}

void ofxPythonObject::callNoArgsAndDrop() const {
    InterpreterLock lock;
    callNoArgs();
}

void ofxPythonObject::callMethodNoArgsAndDrop(const std::string& name) const {
    InterpreterLock lock;
    callMethodNoArgs(name);
}

ofxPythonAttrValue ofxPythonObject::attribute(const std::string& name) const { return ofxPythonAttrValue(*this, name); }

ofxPythonAttrValue::ofxPythonAttrValue(const ofxPythonObject& target, const std::string& name)
    : target(target), name(name) {}

ofxPythonAttrValue::operator ofxPythonObject() const {
    InterpreterLock lock;
    return ofxPythonObject::makeOwned(PyObject_GetAttrString(target.object(), name.c_str()));
}

ofxPython::~ofxPython() {
    if (!started) return;
    // Given back while the interpreter runs, so the script's objects are freed by it.
    globals = ofxPythonObject();
    if (state.startedHolders == 1) stopPython();
    --state.startedHolders;
}

int ofxPython::startInterpreter() {
    if (!started) {
        started = true;
        if (state.startedHolders == 0) startPython();
        ++state.startedHolders;
    }
    resetGlobals();
    return state.startedHolders;
}

void ofxPython::resetGlobals() {
    InterpreterLock lock;
    globals = ofxPythonObject::makeOwned(PyDict_New());
    ofxPythonObject gc = ofxPythonObject::makeOwned(PyImport_ImportModule("gc"));
    if (gc.isTruthy()) gc.callMethodNoArgs("collect");
    PyDict_SetItemString(globals.object(), "__builtins__", PyEval_GetBuiltins());
}

void ofxPython::runScriptFile(const std::string& name) {
    std::string text = ofReadTextFile(ofToDataPath(name));
    InterpreterLock lock;
    // The interpreter reads the text up to its first NUL: report such a file instead of running half of it.
    if (text.find('\0') != std::string::npos) {
        PyErr_SetString(PyExc_ValueError, "source code string cannot contain null bytes");
        ofxPythonObject::makeOwned(nullptr);
        return;
    }
    ofxPythonObject::makeOwned(PyRun_StringFlags(text.c_str(), Py_file_input, globals.object(), globals.object(), nullptr));
}

ofxPythonObject ofxPython::lookupGlobal(const std::string& name) {
    InterpreterLock lock;
    return ofxPythonObject::makeOwned(PyMapping_GetItemString(globals.object(), name.c_str()));
}
