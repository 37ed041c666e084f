/*
 * Plays one sound file per player on the process-wide sound library, which the first loadSound
 * starts and ofSoundShutdown closes. Each player owns a sound handle and one channel handle. play
 * starts the sound on that channel and then reapplies the cached volume, pan, speed and loop; the
 * setters update the cache but touch the channel only while it is playing. Positions are PCM
 * frames, scaled by the length read at load time.
 */
#include "ofFmodSoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "ofLog.h"
#include "ofSoundService.h"
#include "ofUtils.h"
#include "soundlib/soundlib.h"

namespace {
constexpr int kChannels = 32;
// The players' side of the process's sound library. Players load, play and close on the main thread
// (the app's callbacks and its exit path); the library serialises its own calls.
struct SoundLibraryState {
    // Makes init and close each run once per start, however many players call them.
    bool started = false;
};
SoundLibraryState state;
soundlib::System& sys() { return soundlib::System::process(); }
}  // namespace

struct ofFmodSoundPlayer::Handles {
    soundlib::SoundPtr sound;
    soundlib::Channel channel;
};

void ofSoundShutdown() { ofFmodSoundPlayer::closeSoundLibrary(); }

// Before the library starts there is nothing to stop, so the library is not called.
void ofSoundStopAll() {
    if (state.started) sys().stopAll();
}

// Registering the sound service here ties the library's close to the app core's exit path. started
// is set last, after init and registration.
void ofFmodSoundPlayer::initializeSoundLibrary() {
    if (state.started) return;
    soundlib::Settings settings;
    settings.channels = kChannels;
    // Without a device the library mixes into nothing: say so once, or the silence is a riddle.
    settings.onNoOutput = [](const std::string& tried) {
        ofLogWarning("ofFmodSoundPlayer") << "no audio output could be opened (tried " << tried << "): playing silently";
    };
    sys().init(settings);  // not checked: without a device the library still plays, silently
    ofSoundRegisterService();
    state.started = true;
}

void ofFmodSoundPlayer::closeSoundLibrary() {
    if (!state.started) return;
    sys().close();
    state.started = false;
}

bool ofFmodSoundPlayer::isSoundLibraryStarted() { return state.started; }

// handles is created here and never replaced, so every method may dereference it.
ofFmodSoundPlayer::ofFmodSoundPlayer() : handles(std::make_unique<Handles>()) {}

ofFmodSoundPlayer::~ofFmodSoundPlayer() { unloadSound(); }

// Resolves the name against the data path, resets multi-play, and unloads any previous sound
// before creating the new one, so a failed load leaves the player empty instead of holding the old
// sound. On success, length is the sound's frame count and isStreaming records the mode.
bool ofFmodSoundPlayer::loadSound(std::string fileName, bool stream) {
    fileName = ofToDataPath(fileName);
    bMultiPlay = false;
    initializeSoundLibrary();
    unloadSound();
    soundlib::Result result = sys().createSound(fileName, stream, &handles->sound);
    if (result != soundlib::Result::Ok) {
        bLoadedOk = false;
        handles->sound.reset();
        ofLogError("ofFmodSoundPlayer") << "loadSound(): could not load \"" << fileName << "\"";
    } else {
        bLoadedOk = true;
        length = static_cast<unsigned int>(handles->sound->lengthFrames());
        isStreaming = stream;
    }
    return bLoadedOk;
}

// Stops the channel before releasing the sound.
void ofFmodSoundPlayer::unloadSound() {
    if (!bLoadedOk) return;
    stop();  // a stale handle (library closed, play ended) changes nothing
    handles->sound.reset();
    bLoadedOk = false;
}

// The previous channel is stopped first unless multi-play is on and looping is off. Either way,
// the channel handle is overwritten, so later setters reach only the newest play. internalFreq is
// the channel's own frequency, or the sound's sample rate when the channel is invalid; speed
// scales it, so 44100 Hz at speed 2 plays at 88200 Hz.
void ofFmodSoundPlayer::play() {
    if (!bLoadedOk) return;  // no sound: start nothing, touch no channel
    if (!bMultiPlay || bLoop) handles->channel.stop();
    sys().playSound(handles->sound, bPaused, &handles->channel);
    internalFreq = handles->channel.isValid() ? handles->channel.getFrequency()
                                              : static_cast<float>(handles->sound->sampleRate());
    handles->channel.setVolume(volume);
    // Goes through setPan so the stored value is clamped again and applied only to a playing
    // channel.
    setPan(pan);
    handles->channel.setFrequency(internalFreq * speed);
    handles->channel.setLoop(bLoop);
}

void ofFmodSoundPlayer::stop() { handles->channel.stop(); }

void ofFmodSoundPlayer::setVolume(float vol) {
    if (getIsPlaying()) handles->channel.setVolume(vol);
    volume = vol;
}

// Clamped to [-1, 1] before storing, so setPan(3) makes getPan return 1.
void ofFmodSoundPlayer::setPan(float p) {
    pan = std::clamp(p, -1.0f, 1.0f);
    if (getIsPlaying()) handles->channel.setPan(pan);
}

void ofFmodSoundPlayer::setSpeed(float spd) {
    // Uses internalFreq from the last play; before any play it keeps its 44100 default.
    if (getIsPlaying()) handles->channel.setFrequency(internalFreq * spd);
    speed = spd;
}

void ofFmodSoundPlayer::setPaused(bool bP) {
    if (getIsPlaying()) handles->channel.setPaused(bP);
    bPaused = bP;
}

void ofFmodSoundPlayer::setLoop(bool bLp) {
    if (getIsPlaying()) handles->channel.setLoop(bLp);
    bLoop = bLp;
}

void ofFmodSoundPlayer::setMultiPlay(bool bMp) { bMultiPlay = bMp; }

// Ignored unless playing. NaN or infinite fractions seek to the start, and other values are
// clamped to [0, 1] and scaled by length in frames: 0.25 of an 88200-frame sound seeks to frame
// 22050.
void ofFmodSoundPlayer::setPosition(float pct) {
    if (!getIsPlaying()) return;
    pct = std::isfinite(pct) ? std::clamp(pct, 0.0f, 1.0f) : 0.0f;
    handles->channel.setPosition(static_cast<uint64_t>(static_cast<double>(length) * pct));
}

void ofFmodSoundPlayer::setPositionMS(int ms) {
    // Negative times are raised to 0 before the unsigned cast.
    if (getIsPlaying()) handles->channel.setPositionMs(static_cast<unsigned>(std::max(ms, 0)));
}

float ofFmodSoundPlayer::getPosition() {
    // The zero-length check keeps the division below from dividing by zero.
    if (!getIsPlaying() || length == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(handles->channel.getPosition()) / length);
}

int ofFmodSoundPlayer::getPositionMS() {
    return getIsPlaying() ? static_cast<int>(handles->channel.getPositionMs()) : 0;
}

// Needs both a loaded sound and a channel that reports playing, and every setter gates its channel
// access on this.
bool ofFmodSoundPlayer::getIsPlaying() { return bLoadedOk && handles->channel.isPlaying(); }
float ofFmodSoundPlayer::getSpeed() { return speed; }
float ofFmodSoundPlayer::getPan() { return pan; }
bool ofFmodSoundPlayer::isLoaded() { return bLoadedOk; }
float ofFmodSoundPlayer::getVolume() { return volume; }
