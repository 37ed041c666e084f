#include "ofUtils.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>

#include "ofLog.h"

namespace {
bool dataPathEnabled = true;
bool rootSet = false;
std::string dataRoot;
std::string recordedWorkingDir;

std::string currentWorkingDir() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

const std::string& root() {
    if (!rootSet) {
        dataRoot = ofFilePath_getExecutableDir() + "data/";
        rootSet = true;
    }
    return dataRoot;
}

std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
}  // namespace

std::string ofFilePath_getExecutableDir() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}

void ofRecordWorkingDirectory() { recordedWorkingDir = currentWorkingDir(); }

void ofSetDataPathRoot(const std::string& newRoot) {
    dataRoot = newRoot;
    if (!dataRoot.empty() && dataRoot.back() != '/') dataRoot += '/';
    rootSet = true;
}

void ofEnableDataPath() { dataPathEnabled = true; }
void ofDisableDataPath() { dataPathEnabled = false; }

std::string ofToDataPath(const std::string& path, bool absolute) {
    if (!dataPathEnabled) return path;
    if (!recordedWorkingDir.empty() && currentWorkingDir() != recordedWorkingDir &&
        chdir(recordedWorkingDir.c_str()) != 0) {
        ofLogWarning("ofUtils") << "ofToDataPath: error while trying to change back to default working directory "
                                << recordedWorkingDir;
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
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startTime).count());
}
void ofResetElapsedTimeCounter() { startTime = std::chrono::steady_clock::now(); }
