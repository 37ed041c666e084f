/*
 * Tests of the toolkit's data path resolution and of ofReadTextFile. ofToDataPath resolves
 * relative names against the data folder beside the executable. The tests show it also moves the
 * process back to the working directory recorded by ofRecordWorkingDirectory, logs one warning
 * when that folder is gone, and does neither while resolution is disabled. These calls change
 * process-wide state (working directory, data root, log sink), so each test restores the working
 * directory and records it again before ending.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "ofLog.h"
#include "ofUtils.h"

namespace {
// Lines handed to capture while it is installed as the log sink; only the warning test installs
// it.
std::vector<std::string> lines;
void capture(ofLogLevel, const std::string& line) { lines.push_back(line); }

std::string cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer);
}

// A fresh folder made the working directory and recorded as the toolkit's; "" if that fails.
std::string recordFreshWorkingDirectory() {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array; dir points
    // into it and is copied into the returned string.
    char tmpl[] = "/tmp/datapathXXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir || chdir(dir) != 0) return "";
    // This must come after chdir so that the fresh folder is what gets recorded.
    ofRecordWorkingDirectory();
    return dir;
}
}  // namespace

TEST(DataPath, ResolvesBesideTheExecutableWhateverTheWorkingDirectory) {
    std::string exeDir = ofFilePath_getExecutableDir();
    // The trailing slash is what lets exeDir + "data/..." form a valid path below.
    ASSERT_EQ(exeDir.back(), '/');
    EXPECT_EQ(ofToDataPath("demo.py"), exeDir + "data/demo.py");
    std::string before = cwd();
    // Moving to /tmp shows that the result does not depend on the current directory; absolute
    // names pass through unchanged.
    ASSERT_EQ(chdir("/tmp"), 0);
    EXPECT_EQ(ofToDataPath("music.mp3"), exeDir + "data/music.mp3");
    EXPECT_EQ(ofToDataPath("/abs/file"), "/abs/file");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(DataPath, SetsTheRecordedWorkingDirectoryBackAndWarnsWhenItCannot) {
    std::string before = cwd();
    std::string recorded = recordFreshWorkingDirectory();
    ASSERT_NE(recorded, "");

    // Leaving the recorded folder; after ofToDataPath, cwd shows the process is back in it.
    ASSERT_EQ(chdir("/"), 0);
    ofToDataPath("x");
    EXPECT_EQ(cwd(), recorded);

    ofSetLogSink(capture);
    ASSERT_EQ(chdir("/"), 0);
    // Removing the recorded folder makes the change back fail, which must produce exactly one
    // warning naming that folder.
    ASSERT_EQ(rmdir(recorded.c_str()), 0);
    ofToDataPath("x");
    ofSetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "[warning] ofUtils: ofToDataPath: error while trying to change back to default working directory " +
                  recorded);

    ASSERT_EQ(chdir(before.c_str()), 0);
    // Records the original directory again so later tests resolve against it, not the removed
    // folder.
    ofRecordWorkingDirectory();
}

TEST(DataPath, DisabledResolutionLeavesNameAndWorkingDirectoryAlone) {
    std::string before = cwd();
    ofRecordWorkingDirectory();
    ofDisableDataPath();
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(ofToDataPath("music.mp3"), "music.mp3");
    EXPECT_EQ(cwd(), "/");
    ofEnableDataPath();
    // Once re-enabled, resolution changes the name and also returns the process from "/" to the
    // directory recorded at the start.
    EXPECT_NE(ofToDataPath("music.mp3"), "music.mp3");
    EXPECT_EQ(cwd(), before);
}

TEST(DataPath, TheAbsoluteFormOfARelativeRootStandsInTheRecordedWorkingDirectory) {
    std::string before = cwd();
    std::string recorded = recordFreshWorkingDirectory();
    ASSERT_NE(recorded, "");
    ofSetDataPathRoot("data");

    ASSERT_EQ(chdir("/"), 0);  // as a script may: the absolute form still means the recorded folder
    // With true, the relative root "data" is joined to the recorded folder, not to "/" where the
    // process now is; with false it stays relative.
    EXPECT_EQ(ofToDataPath("music.mp3", true), recorded + "/data/music.mp3");
    EXPECT_EQ(ofToDataPath("music.mp3", false), "data/music.mp3");
    EXPECT_EQ(ofToDataPath("/abs/file", true), "/abs/file");
    // With an absolute root, the absolute and relative forms give the same path.
    ofSetDataPathRoot(ofFilePath_getExecutableDir() + "data");
    EXPECT_EQ(ofToDataPath("music.mp3", true), ofToDataPath("music.mp3", false));

    ASSERT_EQ(chdir(before.c_str()), 0);
    ASSERT_EQ(rmdir(recorded.c_str()), 0);
    ofRecordWorkingDirectory();
}

TEST(ReadTextFile, MissingFileReadsAsEmptyText) {
    // A missing file gives empty text rather than an error. The file written below holds exactly
    // 12 bytes, so the read must return all of them.
    EXPECT_EQ(ofReadTextFile("/nonexistent/demo.py"), "");
    char tmpl[] = "/tmp/readtextXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "a = 1\nb = 2\n", 12), 12);
    close(fd);
    EXPECT_EQ(ofReadTextFile(tmpl), "a = 1\nb = 2\n");
    unlink(tmpl);
}
