/*
 * Gives each test a fresh temporary directory with a data folder holding a copy of the bindings
 * module, makes it both the working directory and the data path root, and sends every log line
 * into the shared static lines for the test's duration. SetUp must run before a script is written
 * or an interpreter started; TearDown detaches the sink before deleting the directory. The free
 * helpers build expected lines through the same ofFormatLogLine formatting, so tests compare whole
 * lines exactly.
 */
#include "script_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ofLog.h"
#include "ofUtils.h"

// Static because the sink is a plain function with no fixture object to reach; SetUp clears it, so
// it holds only the current test's lines.
Lines ScriptFixture::lines;

namespace {
// The level is dropped: expected lines carry their level inside the formatted text, as in "[error
// ] e".
void capture(ofLogLevel, const std::string& line) { ScriptFixture::lines.push_back(line); }
}

void ScriptFixture::SetUp() {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/script-test-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::create_directory(dir + "/data");
    std::filesystem::copy_file(OPENFRAMEWORKS_MODULE_FILE, dir + "/data/openframeworks.py");
    // The interpreter finds the module file through "data" relative to the working directory.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ofSetDataPathRoot(dir + "/data");
    // The host's set-up starts the sound library: no device, and no word of there being none.
    setenv("SOUNDLIB_OUTPUT", "nosound", 1);
    // Cleared before the sink is installed, so nothing from an earlier test is compared.
    lines.clear();
    ofSetLogSink(capture);
}

void ScriptFixture::TearDown() {
    // gtest destroys a fixture's members only after TearDown, so anything an interpreter member
    // logs while being destroyed no longer reaches lines.
    ofSetLogSink(nullptr);
    std::filesystem::remove_all(dir);
}

std::string ScriptFixture::dataPath(const std::string& name) const { return dir + "/data/" + name; }

void ScriptFixture::writeData(const std::string& name, const std::string& text) { std::ofstream(dataPath(name)) << text; }

void ScriptFixture::removeData(const std::string& name) { std::filesystem::remove(dataPath(name)); }

// Formats each message as a notice line with no module, so notice({"False False"}) gives "[notice
// ] False False", the form print output takes in the log.
Lines notice(const Lines& messages) {
    Lines formatted;
    for (const std::string& message : messages) formatted.push_back(ofFormatLogLine(OF_LOG_NOTICE, "", message));
    return formatted;
}

namespace {
// Logged each time a handle is built from a null result; an error from the interpreter itself
// brings two of them before its report, an error in script code one.
const char* const nullWarning = "WARNING! make_object_owned: creating ofxPythonObject with NULL";
}

Lines untracedError(const std::string& representation) {
    return notice({nullWarning, nullWarning, "Python Error: ", "\tError: " + representation});
}

Lines tracedError(const Lines& frames, const std::string& representation) {
    Lines report = notice({nullWarning, "Python Error: "});
    for (const std::string& frame : frames) report.push_back(notice({"  File \"<string>\", " + frame})[0]);
    report.push_back(notice({"\tError: " + representation})[0]);
    return report;
}

// Concatenates the parts in the order given, for expected logs that mix plain notices with an
// error report.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
