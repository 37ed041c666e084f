// What the host adds around a script: the three calls of a frame, a reload, one binding call.
// Each is set against the same work done from Python itself, or against a hand-written C API call.
// Usage: bench_script [ITERATIONS]; prints one line per figure.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ofApp.h"
#include "ofAppRunner.h"
#include "ofUtils.h"

namespace {
const char* const script = R"(
import openframeworks as of
class myApp:
    def update(self): pass
    def drawbg(self): pass
    def drawfg(self): pass
)";

// Appended to the script and run by a reload: the same work from Python, printed to the console.
const char* const pythonSide = R"(
import sys, time, bench_floor

def per_call(body, n):
    start = time.perf_counter_ns()
    body(n)
    return (time.perf_counter_ns() - start) / n

def frames(n):
    app = myApp()
    drawbg, drawfg = app.drawbg, app.drawfg
    for _ in range(n):
        app.update()
        drawbg()
        drawfg()

def execs(n):
    for _ in range(n):
        with open("data/plain.py") as f:
            exec(f.read(), {})

def empty(n):
    for _ in range(n):
        pass

def calls(function):
    def body(n):
        for _ in range(n):
            function(0)
    return body

def report(n):
    loop = per_call(empty, n)
    figures = [("python_frame_ns", per_call(frames, n)),
               ("python_exec_ns", per_call(execs, max(n // 100, 1))),
               ("binding_call_ns", per_call(calls(of.ofSetFrameRate), n) - loop),
               ("handwritten_call_ns", per_call(calls(bench_floor.ofSetFrameRate), n) - loop)]
    for name, value in figures:
        print("%s %.1f" % (name, value), file=sys.__stdout__)
    sys.__stdout__.flush()
)";

// The floor for a binding: the same function taking one int, written by hand against the C API.
PyObject* setFrameRate(PyObject*, PyObject* arg) {
    long rate = PyLong_AsLong(arg);
    if (rate == -1 && PyErr_Occurred()) return nullptr;
    ofSetFrameRate(static_cast<int>(rate));
    Py_RETURN_NONE;
}
PyMethodDef floorMethods[] = {{"ofSetFrameRate", setFrameRate, METH_O, nullptr}, {nullptr, nullptr, 0, nullptr}};
PyModuleDef floorModule = {PyModuleDef_HEAD_INIT, "bench_floor", nullptr, -1, floorMethods,
                           nullptr, nullptr, nullptr, nullptr};
PyObject* initFloor() { return PyModule_Create(&floorModule); }

double nanosecondsPer(std::chrono::steady_clock::time_point start, long n) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}
}  // namespace

int main(int argc, char** argv) {
    long n = argc > 1 ? std::atol(argv[1]) : 200000;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy_file(OPENFRAMEWORKS_MODULE_FILE, dir / "data" / "openframeworks.py");
    std::ofstream(dir / "data" / "demo.py") << script;
    std::filesystem::current_path(dir);
    ofSetDataPathRoot((dir / "data").string());
    PyImport_AppendInittab("bench_floor", initFloor);

    {
        ofApp app;
        app.setup();

        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < n; ++i) {
            app.update();
            app.draw();
        }
        std::printf("host_frame_ns %.1f\n", nanosecondsPer(start, n));

        long reloads = std::max(n / 100, 1L);
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < reloads; ++i) app.keyReleased('r');
        std::printf("host_reload_ns %.1f\n", nanosecondsPer(start, reloads));

        std::fflush(stdout);
        std::ofstream(dir / "data" / "plain.py") << script;
        std::ofstream(dir / "data" / "demo.py") << script << pythonSide << "report(" << n << ")\n";
        app.keyReleased('r');
    }
    std::filesystem::remove_all(dir);
    return 0;
}
