/*
 * Declares the toolkit's public sound player: a thin wrapper that owns its implementation through
 * a shared pointer and exposes the same interface. getPlayer and setPlayer swap or share the
 * implementation, and isPlaying is another name for getIsPlaying.
 */
#pragma once
// The toolkit's sound player: forwards every operation to its implementation (an ofFmodSoundPlayer).
#include <memory>
#include <string>

#include "ofBaseSoundPlayer.h"
#include "ofFmodSoundPlayer.h"

class ofSoundPlayer : public ofBaseSoundPlayer {
public:
    ofSoundPlayer();

    void setPlayer(std::shared_ptr<ofBaseSoundPlayer> newPlayer);
    std::shared_ptr<ofBaseSoundPlayer> getPlayer();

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
    bool isPlaying() { return getIsPlaying(); }
    float getSpeed() override;
    float getPan() override;
    bool isLoaded() override;
    float getVolume() override;

protected:
    // May be null after setPlayer(nullptr), and each forwarding call checks it.
    std::shared_ptr<ofBaseSoundPlayer> player;
};
