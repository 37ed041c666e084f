#pragma once
// soundlib: the project's own sound library (decoding, channels, software mixing, output).
//
// Model (close to the one the toolkit's player was written for):
// - a System owns a fixed number of channels (32 by default) and one output. System::process() is
//   the one system object of the process; it is never destroyed, only initialised and closed.
// - a Sound is decoded whole into memory when it is not streamed; a streamed Sound is read from its
//   file while it plays (each play opens its own reader, on the calling thread).
// - a Channel is a small value handle to one play on one channel. Once that play ends (stopped,
//   finished, stolen, or the system closed) the handle is stale: its setters answer
//   Result::InvalidHandle and change nothing, its getters answer the defaults.
// - mixing runs on the output's own thread (the audio device's callback, or, when no device can be
//   opened, a "nosound" thread that mixes into nothing in real time so that playback still ends on
//   time). System::render() is the mixer itself, so an Offline system is driven by its caller.
// - output "auto" tries PulseAudio (libpulse, ~60 ms queued), then ALSA (through RtAudio), then
//   falls back to "nosound". The
//   device is opened on a helper thread, so init() never waits on an audio server. A channel only
//   advances when the mixer renders, so a sound started before the device is up is still heard
//   from its beginning. The environment variable SOUNDLIB_OUTPUT (auto|pulse|alsa|nosound|offline)
//   overrides Output::Auto.
// - all 32 channels busy: a new play takes the channel whose current play started longest ago
//   (its old handle goes stale). No play is ever refused for lack of channels.
// Thread safety: every operation may be called from any thread. The mixer holds the system's mutex
//   while it mixes decoded sounds; it reads and mixes streamed ones outside it, so no call waits on a
//   disk read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace soundlib {

enum class Result {
    Ok,
    NotInitialised,      // System::init has not run (or the system was closed)
    AlreadyInitialised,  // init on a running system: nothing changed
    FileError,           // the file cannot be opened or decoded
    InvalidHandle,       // the channel handle is stale or empty
    InvalidArgument,     // no sound given, bad settings
};
const char* resultString(Result r);

enum class Output {
    Auto,     // SOUNDLIB_OUTPUT, else pulse, then alsa, then nosound
    Pulse,    // PulseAudio only, else nosound
    Alsa,     // ALSA only, else nosound
    NoSound,  // a real-time thread mixes into nothing
    Offline,  // nothing mixes by itself: the caller calls render()
};

struct Settings {
    int channels = 32;
    int sampleRate = 44100;       // mixer and output rate; output is always stereo float
    unsigned bufferFrames = 1024;  // device block
    Output output = Output::Auto;
    // Called once, on the output's opener thread, when no device of Auto, Pulse or Alsa opened and
    // the mixer plays into nothing; tried names the outputs that failed ("PulseAudio, ALSA").
    std::function<void(const std::string& tried)> onNoOutput;
};

class System;

class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const;
    bool isStream() const;
    int sampleRate() const;     // the sound's own frequency, the default frequency of its channels
    int channels() const;       // 1 or 2 (files with more channels keep their first two)
    uint64_t lengthFrames() const;  // PCM frames (for a stream, as the file's header says)
    unsigned lengthMs() const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    friend class System;
    explicit Sound(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
using SoundPtr = std::shared_ptr<Sound>;

class Channel {
public:
    Channel() = default;
    bool isValid() const;  // the play this handle names is still on its channel
    bool isPlaying() const;  // valid (a paused channel counts as playing, as a loaded one does)
    int index() const { return index_; }

    Result stop();
    Result setPaused(bool paused);
    Result setVolume(float volume);      // 0 = silent, 1 = full; clamped to 0..inf
    Result setPan(float pan);            // -1 left .. 1 right, clamped; balance law, 0 = both sides full
    Result setFrequency(float hz);       // playback rate in Hz; the sound's own rate = speed 1; clamped to 0..1e9
    Result setLoop(bool loop);
    Result setPosition(uint64_t frame);  // PCM frame of the sound (at most 2^53); past the end: the play ends (or wraps when looping)
    Result setPositionMs(unsigned ms);

    bool getPaused() const;
    float getVolume() const;
    float getPan() const;
    float getFrequency() const;
    bool getLoop() const;
    uint64_t getPosition() const;  // PCM frames
    unsigned getPositionMs() const;

private:
    friend class System;
    Channel(System* system, int index, uint64_t serial) : system_(system), index_(index), serial_(serial) {}
    System* system_ = nullptr;
    int index_ = -1;
    uint64_t serial_ = 0;
};

class System {
public:
    System();
    ~System();  // closes
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The one system object of the process; created on first use, never destroyed.
    static System& process();

    Result init(const Settings& settings = Settings());
    bool isInitialised() const;
    // Stops every channel and the output; the object stays and can be initialised again.
    Result close();

    // Decodes the file (stream == false) or checks that it can be read (stream == true).
    Result createSound(const std::string& path, bool stream, SoundPtr* out);
    // Starts the sound from its beginning on a free channel (or the oldest one, see above) with
    // volume 1, pan 0, the sound's own frequency, looping off.
    Result playSound(const SoundPtr& sound, bool paused, Channel* out);
    Result stopAll();

    // The mixer: renders frames of interleaved stereo float into out, advancing every channel.
    void render(float* out, size_t frames);

    int sampleRate() const;
    int numChannels() const;
    int channelsPlaying() const;
    // "" before the output is up, then "pulse", "alsa", "nosound" or "offline".
    std::string outputName() const;
    // Waits (up to timeoutMs) until the output has been chosen; true when it has.
    bool waitForOutput(int timeoutMs) const;

    struct Impl;

private:
    friend class Channel;
    std::unique_ptr<Impl> impl_;
};

// A plain duplex device stream for the toolkit's sound stream (the app's audio callbacks):
// PulseAudio, then ALSA, through RtAudio. open() is synchronous and answers false (with a reason)
// when no device starts; the callback runs on the device's thread with interleaved float buffers.
class DeviceStream {
public:
    using Callback = void (*)(float* out, float* in, unsigned frames, int outChannels, int inChannels,
                              unsigned long long tick, void* user);
    DeviceStream();
    ~DeviceStream();
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;

    bool open(int outChannels, int inChannels, int sampleRate, unsigned bufferFrames, unsigned nBuffers,
              Callback callback, void* user, std::string* error);
    void close();
    bool isOpen() const;
    std::string apiName() const;  // "pulse" or "alsa" while open
    unsigned bufferFrames() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace soundlib
