#include "ofUtils.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "ofLog.h"

namespace {
// The data path and the clock: main thread. The toolkit and the host set up and resolve there; a script
// that resolves names on a thread of its own must not switch or move the data path meanwhile.
struct UtilsState {
    bool dataPathEnabled = true;
    bool rootSet = false;
    std::string dataRoot;
    std::string recordedWorkingDir;
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
    // Static initialisation runs on the main thread.
    const std::thread::id mainThread = std::this_thread::get_id();
};
UtilsState state;

std::string currentWorkingDir() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

const std::string& root() {
    if (!state.rootSet) {
        state.dataRoot = ofFilePath_getExecutableDir() + "data/";
        state.rootSet = true;
    }
    return state.dataRoot;
}
}  // namespace

std::string ofFilePath_getExecutableDir() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}

void ofRecordWorkingDirectory() { state.recordedWorkingDir = currentWorkingDir(); }

void ofSetDataPathRoot(const std::string& newRoot) {
    state.dataRoot = newRoot;
    if (!state.dataRoot.empty() && state.dataRoot.back() != '/') state.dataRoot += '/';
    state.rootSet = true;
}

void ofEnableDataPath() { state.dataPathEnabled = true; }
void ofDisableDataPath() { state.dataPathEnabled = false; }

std::string ofToDataPath(const std::string& path, bool absolute) {
    if (!state.dataPathEnabled) return path;
    // A script may have changed the working directory; the names the toolkit resolves relative to it
    // (the absolute form below, the interpreter's "." and "data") mean the one the program started in.
    if (!state.recordedWorkingDir.empty() && currentWorkingDir() != state.recordedWorkingDir &&
        chdir(state.recordedWorkingDir.c_str()) != 0) {
        ofLogWarning("ofUtils") << "ofToDataPath: error while trying to change back to default working directory "
                                << state.recordedWorkingDir;
    }
    if (!path.empty() && path[0] == '/') return path;
    std::string resolved = root() + path;
    if (absolute && resolved[0] != '/') resolved = currentWorkingDir() + "/" + resolved;
    return resolved;
}

std::string ofReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::in);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

float ofGetElapsedTimef() { return static_cast<float>(ofGetElapsedTimeMicros() / 1000000.0); }
unsigned long long ofGetElapsedTimeMillis() { return ofGetElapsedTimeMicros() / 1000; }
unsigned long long ofGetElapsedTimeMicros() {
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - state.startTime)
            .count());
}
void ofResetElapsedTimeCounter() { state.startTime = std::chrono::steady_clock::now(); }

bool ofIsMainThread() { return std::this_thread::get_id() == state.mainThread; }
