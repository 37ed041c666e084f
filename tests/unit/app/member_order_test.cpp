#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofApp.h"
#include "ofLog.h"

namespace {
std::vector<std::string> lines;
void capture(ofLogLevel, const std::string& line) { lines.push_back(line); }
}  // namespace

TEST(AppObject, UnstartedAppLogsOnlyTheModelLoadersVerboseLines) {
    lines.clear();
    ofSetLogSink(capture);
    delete new ofApp();
    EXPECT_TRUE(lines.empty());  // hidden at the default threshold

    ofSetLogLevel(OF_LOG_VERBOSE);
    ofBaseSoundOutput* asOutput = new ofApp();
    delete asOutput;  // through the second base: the whole object goes
    ofSetLogLevel(OF_LOG_NOTICE);
    ofSetLogSink(nullptr);
    const std::string line = "[verbose] ofxAssimpModelLoader: clear(): deleting GL resources";
    EXPECT_EQ(lines, (std::vector<std::string>{line, line}));
}
