#pragma once
#include <string>

// Names in the data folder: "data" beside the executable, whatever the working directory.
std::string ofToDataPath(const std::string& path, bool absolute = false);
void ofSetDataPathRoot(const std::string& root);
void ofEnableDataPath();
void ofDisableDataPath();
std::string ofFilePath_getExecutableDir();

// Records the working directory that every data-path resolution sets back.
void ofRecordWorkingDirectory();

// Reads a whole file as text; a missing or unreadable file reads as empty text.
std::string ofReadTextFile(const std::string& path);

// The thread that started the process; the frame loop and all drawing run on it.
bool ofIsMainThread();

float ofGetElapsedTimef();
unsigned long long ofGetElapsedTimeMillis();
unsigned long long ofGetElapsedTimeMicros();
void ofResetElapsedTimeCounter();
