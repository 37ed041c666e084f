#pragma once
// The toolkit's console log: "[level  ] module: message", one flushed line per message.
#include <sstream>
#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();
std::string ofGetLogLevelName(ofLogLevel level);

// Where log lines go; the default writes below-error levels to stdout, the rest to stderr.
using ofLogSink = void (*)(ofLogLevel level, const std::string& line);
void ofSetLogSink(ofLogSink sink);  // nullptr restores the console
std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message);

// Either logs at once (level + message) or gathers a message through << and logs it when destroyed.
class ofLog {
public:
    ofLog();
    explicit ofLog(ofLogLevel level);
    ofLog(ofLogLevel level, const std::string& message);
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    virtual ~ofLog();

    template <class T>
    ofLog& operator<<(const T& value) {
        stream << value;
        return *this;
    }

protected:
    ofLog(ofLogLevel level, const std::string& module, bool gathers);

private:
    ofLogLevel level;
    std::string module;
    std::ostringstream stream;
    bool gathers;
};

class ofLogVerbose : public ofLog {
public:
    explicit ofLogVerbose(const std::string& module = "");
    ofLogVerbose(const std::string& module, const std::string& message);
};
class ofLogNotice : public ofLog {
public:
    explicit ofLogNotice(const std::string& module = "");
    ofLogNotice(const std::string& module, const std::string& message);
};
class ofLogWarning : public ofLog {
public:
    explicit ofLogWarning(const std::string& module = "");
    ofLogWarning(const std::string& module, const std::string& message);
};
class ofLogError : public ofLog {
public:
    explicit ofLogError(const std::string& module = "");
    ofLogError(const std::string& module, const std::string& message);
};
class ofLogFatalError : public ofLog {
public:
    explicit ofLogFatalError(const std::string& module = "");
    ofLogFatalError(const std::string& module, const std::string& message);
};
