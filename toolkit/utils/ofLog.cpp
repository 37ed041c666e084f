/*
 * Formats and writes log lines. An ofLog built with the gathering flag collects text through its
 * stream and writes one line from its destructor, so a temporary like ofLogError("m") << "x" logs
 * once at the end of the statement; the (level, message) constructor writes at once. Lines below
 * the threshold are dropped. Each kept line goes to the sink if one is set, otherwise to stdout
 * below error level and to stderr at error and above.
 */
#include "ofLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
// The log's state. Any thread logs (scripts' threads too): the threshold is atomic, and the sink is
// set and used under the mutex, which also keeps lines whole.
struct LogState {
    std::atomic<ofLogLevel> threshold{OF_LOG_NOTICE};
    std::mutex mutex;
    ofLogSink sink = nullptr;
};
LogState state;

void writeLine(ofLogLevel level, const std::string& module, const std::string& message) {
    // Levels compare by enum value, and silent lines are dropped whatever the threshold.
    if (level < state.threshold || level == OF_LOG_SILENT) return;
    std::string line = ofFormatLogLine(level, module, message);
    // Formatting happens before the lock, so only the output is serialised.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) {
        state.sink(level, line);
        return;
    }
    FILE* out = level < OF_LOG_ERROR ? stdout : stderr;
    // The newline is added only for the standard streams; a sink receives the line without one.
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}
}  // namespace

void ofSetLogLevel(ofLogLevel level) { state.threshold = level; }
ofLogLevel ofGetLogLevel() { return state.threshold; }
void ofSetLogSink(ofLogSink newSink) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = newSink;
}

std::string ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return "error";
        case OF_LOG_FATAL_ERROR: return "fatal";
        case OF_LOG_SILENT: return "silent";
    }
    // Reached only for values outside the enum, and the formatter then pads an empty name.
    return "";
}

std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message) {
    std::string name = ofGetLogLevelName(level);
    // Pads the name to seven characters so messages line up: ofFormatLogLine(OF_LOG_ERROR, "snd",
    // "x") gives "[error  ] snd: x".
    if (name.size() < 7) name.append(7 - name.size(), ' ');
    std::string line = "[" + name + "] ";
    if (!module.empty()) line += module + ": ";
    return line + message;
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE, "", true) {}
ofLog::ofLog(ofLogLevel level) : ofLog(level, "", true) {}
// Writes at once with no module; gathers is false, so the destructor writes nothing more.
ofLog::ofLog(ofLogLevel level, const std::string& message) : ofLog(level, "", false) {
    writeLine(level, "", message);
}
ofLog::ofLog(ofLogLevel level, const std::string& module, bool gathers)
    : level(level), module(module), gathers(gathers) {}
ofLog::~ofLog() {
    if (gathers) writeLine(level, module, stream.str());
}

// Each channel class is a gathering ofLog at a fixed level. The two-argument form seeds the stream
// with message, so more text can still be appended before the line is written.
#define OF_LOG_CHANNEL(Class, Level)                                                      \
    Class::Class(const std::string& module) : ofLog(Level, module, true) {}              \
    Class::Class(const std::string& module, const std::string& message)                  \
        : ofLog(Level, module, true) {                                                    \
        *this << message;                                                                 \
    }
OF_LOG_CHANNEL(ofLogVerbose, OF_LOG_VERBOSE)
OF_LOG_CHANNEL(ofLogNotice, OF_LOG_NOTICE)
OF_LOG_CHANNEL(ofLogWarning, OF_LOG_WARNING)
OF_LOG_CHANNEL(ofLogError, OF_LOG_ERROR)
OF_LOG_CHANNEL(ofLogFatalError, OF_LOG_FATAL_ERROR)
