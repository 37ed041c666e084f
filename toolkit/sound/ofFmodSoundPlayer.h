#pragma once
// The toolkit's player on the sound library (soundlib stands in for the library the name recalls).
#include <memory>
#include <string>

#include "ofBaseSoundPlayer.h"

// Closes the sound library of the process if it was started (the toolkit's exit path calls it).
void ofSoundShutdown();
void ofSoundStopAll();

class ofFmodSoundPlayer : public ofBaseSoundPlayer {
public:
    ofFmodSoundPlayer();
    ~ofFmodSoundPlayer() override;

    bool loadSound(std::string fileName, bool stream = false) override;
    void unloadSound() override;
    void play() override;
    void stop() override;

    void setVolume(float vol) override;
    void setPan(float pan) override;
    void setSpeed(float spd) override;
    void setPaused(bool bP) override;
    void setLoop(bool bLp) override;
    void setMultiPlay(bool bMp) override;
    void setPosition(float pct) override;
    void setPositionMS(int ms) override;

    float getPosition() override;
    int getPositionMS() override;
    bool getIsPlaying() override;
    float getSpeed() override;
    float getPan() override;
    bool isLoaded() override;
    float getVolume() override;

    static void initializeSoundLibrary();  // starts the process's sound library once, with 32 channels
    static void closeSoundLibrary();       // closes it (not released); idempotent
    static bool isSoundLibraryStarted();

    bool isStreaming = false;
    bool bMultiPlay = false;
    bool bLoop = false;
    bool bLoadedOk = false;
    bool bPaused = false;
    float pan = 0.0f;
    float volume = 1.0f;
    float internalFreq = 44100.0f;
    float speed = 1.0f;
    unsigned int length = 0;  // PCM frames

private:
    struct Handles;  // the sound and its channel in the sound library, which stays behind this file
    std::unique_ptr<Handles> handles;
};
