/*
 * Tests of log line formatting, of the call and stream forms of ofLog, of the level threshold and
 * of console output. LogTest installs capture as the sink and sets the level to notice around each
 * test, so lines land in captured instead of on the console. LogConsole runs with no sink
 * installed and reads the captured stdout and stderr instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofLog.h"

namespace {
std::vector<std::pair<ofLogLevel, std::string>> captured;
void capture(ofLogLevel level, const std::string& line) { captured.emplace_back(level, line); }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        captured.clear();
        ofSetLogSink(capture);
        ofSetLogLevel(OF_LOG_NOTICE);
    }
    void TearDown() override {
        // Removing the sink sends output back to the console, which the LogConsole test relies on.
        ofSetLogSink(nullptr);
        ofSetLogLevel(OF_LOG_NOTICE);
    }
};
}  // namespace

TEST_F(LogTest, LinesCarryThePaddedLevelAndTheModuleOnlyWhenGiven) {
    // Level names are padded to seven characters inside brackets ("notice" gets one space, "error"
    // two). The module and ": " appear only when the module is non-empty, even if the message is
    // empty.
    struct Case {
        ofLogLevel level;
        const char* module;
        const char* message;
        const char* line;
    } cases[] = {
        {OF_LOG_NOTICE, "", "Python Error: ", "[notice ] Python Error: "},
        {OF_LOG_WARNING, "ofUtils", "x", "[warning] ofUtils: x"},
        {OF_LOG_ERROR, "ofFmodSoundPlayer", "loadSound(): could not load \"a\"",
         "[error  ] ofFmodSoundPlayer: loadSound(): could not load \"a\""},
        {OF_LOG_FATAL_ERROR, "", "\tError: ", "[fatal  ] \tError: "},
        {OF_LOG_VERBOSE, "m", "", "[verbose] m: "},
    };
    for (const Case& c : cases) EXPECT_EQ(ofFormatLogLine(c.level, c.module, c.message), c.line);
}

TEST_F(LogTest, EveryFormWritesOneLineWhenDone) {
    ofLog(OF_LOG_NOTICE, "direct");
    // The stream forms gather each piece and emit one line when the expression ends, so these four
    // calls give exactly four lines.
    ofLog(OF_LOG_WARNING) << "gathered " << 42;
    ofLogError("mod") << "a" << 'b';
    ofLogNotice("mod", "two-argument");
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(captured[0].second, "[notice ] direct");
    EXPECT_EQ(captured[1].second, "[warning] gathered 42");
    EXPECT_EQ(captured[2].second, "[error  ] mod: ab");
    EXPECT_EQ(captured[3].second, "[notice ] mod: two-argument");
}

TEST_F(LogTest, ThresholdHidesLowerLevelsUntilLowered) {
    // Verbose is below the notice threshold set in SetUp, so nothing is captured until the level
    // is lowered.
    ofLogVerbose("ofxAssimpModelLoader") << "hidden";
    EXPECT_TRUE(captured.empty());
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofLogVerbose("ofxAssimpModelLoader") << "shown";
    ASSERT_EQ(captured.size(), 1u);
    // Silent is above every level, so even a fatal error is dropped.
    ofSetLogLevel(OF_LOG_SILENT);
    ofLogFatalError() << "nothing passes silent";
    EXPECT_EQ(captured.size(), 1u);
}

TEST(LogConsole, BelowErrorGoesToStdoutTheRestToStderr) {
    ofSetLogLevel(OF_LOG_NOTICE);
    // Notice and warning lines go to stdout and error lines to stderr, each ending with a newline.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ofLogNotice() << "to out";
    ofLogWarning("w") << "also out";
    ofLogError() << "to err";
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[notice ] to out\n[warning] w: also out\n");
    EXPECT_EQ(err, "[error  ] to err\n");
}
