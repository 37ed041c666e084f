#include "ofFmodSoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "ofLog.h"
#include "ofUtils.h"

namespace {
constexpr int kChannels = 32;
bool soundLibraryStarted = false;
soundlib::System& sys() { return soundlib::System::process(); }
}  // namespace

void ofSoundShutdown() { ofFmodSoundPlayer::closeSoundLibrary(); }

void ofSoundStopAll() {
    if (soundLibraryStarted) sys().stopAll();
}

void ofFmodSoundPlayer::initializeSoundLibrary() {
    if (soundLibraryStarted) return;
    soundlib::Settings settings;
    settings.channels = kChannels;
    // Without a device the library mixes into nothing: say so once, or the silence is a riddle.
    settings.onNoOutput = [](const std::string& tried) {
        ofLogWarning("ofFmodSoundPlayer") << "no audio output could be opened (tried " << tried << "): playing silently";
    };
    sys().init(settings);  // not checked: without a device the library still plays, silently
    soundLibraryStarted = true;
}

void ofFmodSoundPlayer::closeSoundLibrary() {
    if (!soundLibraryStarted) return;
    sys().close();
    soundLibraryStarted = false;
}

bool ofFmodSoundPlayer::isSoundLibraryStarted() { return soundLibraryStarted; }

ofFmodSoundPlayer::ofFmodSoundPlayer() = default;

ofFmodSoundPlayer::~ofFmodSoundPlayer() { unloadSound(); }

bool ofFmodSoundPlayer::loadSound(std::string fileName, bool stream) {
    fileName = ofToDataPath(fileName);
    bMultiPlay = false;
    initializeSoundLibrary();
    unloadSound();
    soundlib::Result result = sys().createSound(fileName, stream, &sound);
    if (result != soundlib::Result::Ok) {
        bLoadedOk = false;
        sound.reset();
        ofLogError("ofFmodSoundPlayer") << "loadSound(): could not load \"" << fileName << "\"";
    } else {
        bLoadedOk = true;
        length = static_cast<unsigned int>(sound->lengthFrames());
        isStreaming = stream;
    }
    return bLoadedOk;
}

void ofFmodSoundPlayer::unloadSound() {
    if (!bLoadedOk) return;
    stop();  // a stale handle (library closed, play ended) changes nothing
    sound.reset();
    bLoadedOk = false;
}

void ofFmodSoundPlayer::play() {
    if (!bLoadedOk) return;  // no sound: start nothing, touch no channel
    if (!bMultiPlay || bLoop) channel.stop();
    sys().playSound(sound, bPaused, &channel);
    internalFreq = channel.isValid() ? channel.getFrequency() : static_cast<float>(sound->sampleRate());
    channel.setVolume(volume);
    setPan(pan);
    channel.setFrequency(internalFreq * speed);
    channel.setLoop(bLoop);
}

void ofFmodSoundPlayer::stop() { channel.stop(); }

void ofFmodSoundPlayer::setVolume(float vol) {
    if (getIsPlaying()) channel.setVolume(vol);
    volume = vol;
}

void ofFmodSoundPlayer::setPan(float p) {
    pan = std::clamp(p, -1.0f, 1.0f);
    if (getIsPlaying()) channel.setPan(pan);
}

void ofFmodSoundPlayer::setSpeed(float spd) {
    if (getIsPlaying()) channel.setFrequency(internalFreq * spd);
    speed = spd;
}

void ofFmodSoundPlayer::setPaused(bool bP) {
    if (getIsPlaying()) channel.setPaused(bP);
    bPaused = bP;
}

void ofFmodSoundPlayer::setLoop(bool bLp) {
    if (getIsPlaying()) channel.setLoop(bLp);
    bLoop = bLp;
}

void ofFmodSoundPlayer::setMultiPlay(bool bMp) { bMultiPlay = bMp; }

void ofFmodSoundPlayer::setPosition(float pct) {
    if (!getIsPlaying()) return;
    pct = std::isfinite(pct) ? std::clamp(pct, 0.0f, 1.0f) : 0.0f;
    channel.setPosition(static_cast<uint64_t>(static_cast<double>(length) * pct));
}

void ofFmodSoundPlayer::setPositionMS(int ms) {
    if (getIsPlaying()) channel.setPositionMs(static_cast<unsigned>(std::max(ms, 0)));
}

float ofFmodSoundPlayer::getPosition() {
    if (!getIsPlaying() || length == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(channel.getPosition()) / length);
}

int ofFmodSoundPlayer::getPositionMS() { return getIsPlaying() ? static_cast<int>(channel.getPositionMs()) : 0; }

bool ofFmodSoundPlayer::getIsPlaying() { return bLoadedOk && channel.isPlaying(); }
float ofFmodSoundPlayer::getSpeed() { return speed; }
float ofFmodSoundPlayer::getPan() { return pan; }
bool ofFmodSoundPlayer::isLoaded() { return bLoadedOk; }
float ofFmodSoundPlayer::getVolume() { return volume; }
