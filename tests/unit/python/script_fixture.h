#pragma once
// A data folder of scripts in a temporary working directory, and the log lines written meanwhile.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class ScriptFixture : public ::testing::Test {
public:
    // The log since set-up, one entry per line.
    static Lines lines;

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the data folder; the module file of the bindings is there already.
    void writeData(const std::string& name, const std::string& text);
    void removeData(const std::string& name);
    std::string dataPath(const std::string& name) const;

private:
    std::string dir;
};

// Lines logged at notice level with no module.
Lines notice(const Lines& messages);
// The report of an error raised by the interpreter itself, with no traceback.
Lines untracedError(const std::string& representation);
// The report of an error raised by script code; frames as "line 3, in update".
Lines tracedError(const Lines& frames, const std::string& representation);
Lines join(std::initializer_list<Lines> parts);
