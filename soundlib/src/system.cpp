// The System: channels, the mixer, and the output that drives it.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "decoder.h"
#include "output.h"
#include "soundlib/soundlib.h"

namespace soundlib {

// Each enumerator maps to a fixed text. A value outside the enumerators leaves the switch and gets
// "?".
const char* resultString(Result r) {
    switch (r) {
        case Result::Ok: return "ok";
        case Result::NotInitialised: return "not initialised";
        case Result::AlreadyInitialised: return "already initialised";
        case Result::FileError: return "file cannot be opened or decoded";
        case Result::InvalidHandle: return "invalid channel handle";
        case Result::InvalidArgument: return "invalid argument";
    }
    return "?";
}

// ---- Sound ----------------------------------------------------------------------------------

struct Sound::Impl {
    std::string path;
    bool stream = false;
    int sampleRate = 0;
    int channels = 0;
    // Decoded sounds get samples.size() / channels. Streamed sounds get the reader's reported
    // count, or 0 when the reader reports none.
    uint64_t frames = 0;
    std::vector<float> samples;  // interleaved, when not streamed
};

Sound::Sound(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Sound::~Sound() = default;
const std::string& Sound::path() const { return impl_->path; }
bool Sound::isStream() const { return impl_->stream; }
int Sound::sampleRate() const { return impl_->sampleRate; }
int Sound::channels() const { return impl_->channels; }
uint64_t Sound::lengthFrames() const { return impl_->frames; }
// The multiplication is done in 64 bits before dividing: 66150 frames at 44100 Hz gives 66150000 /
// 44100 = 1500 ms. A rate of 0 returns 0 instead of dividing.
unsigned Sound::lengthMs() const {
    return impl_->sampleRate > 0 ? static_cast<unsigned>(impl_->frames * 1000 / static_cast<uint64_t>(impl_->sampleRate)) : 0;
}

// ---- System ---------------------------------------------------------------------------------

namespace {
// Frames read from a stream per refill; the window grows by this many frames at a time.
constexpr size_t kStreamChunk = 4096;
// Positions stay below 2^53 (exact in a double) and a play moves at most kMaxFrequency / rate frames
// a frame, so a position past any file still converts to a frame index.
constexpr uint64_t kMaxPosition = uint64_t(1) << 53;
// Upper bound that setFrequency clamps to, so a play's per-frame step, and with it its position,
// stays bounded.
constexpr float kMaxFrequency = 1e9f;

// A streamed play's reader and its window of decoded frames [bufStart, bufStart + bufLen). Only the
// mixer's thread reads the file through it, and outside the system's lock.
struct StreamFeed {
    std::unique_ptr<detail::StreamReader> reader;
    std::vector<float> buf;
    // File frame held at buf[0]; buf holds bufLen interleaved frames from here on.
    int64_t bufStart = 0;
    size_t bufLen = 0;
    // Set once a read returns no frames or a seek fails; it stops further refills until
    // streamRewind seeks again.
    bool eof = false;
};

struct Voice {
    bool active = false;
    bool paused = false;
    bool loop = false;
    float volume = 1.f;
    float pan = 0.f;
    float frequency = 0.f;
    double pos = 0.0;  // in the sound's frames
    // Identifies one play for Channel handles; playSound gives each play a new one, so a handle to
    // a replaced play no longer matches.
    uint64_t serial = 0;
    // Start order; when every voice is busy, playSound takes the voice with the smallest value.
    uint64_t started = 0;
    SoundPtr sound;
    // streamed sounds: a position set since the last block, for the mixer to seek the reader to
    std::shared_ptr<StreamFeed> feed;
    bool seekPending = false;
    // Raised by each setPosition on a streamed play, so render can tell that the play moved while
    // its copy was being mixed.
    uint64_t seekCount = 0;

    // Only these fields are reset; playSound sets all the others when it reuses a voice.
    void clear() {
        active = false;
        sound.reset();
        feed.reset();
    }
};
}  // namespace

struct System::Impl {
    // The system's lock: the voices and the settings, for every thread. Decoded sounds mix under it;
    // streamed ones mix from copies of their voices outside it, so no caller waits on a disk read.
    mutable std::mutex mutex;
    // One mixer at a time: the output's thread, or an offline system's caller. Guards streaming.
    std::mutex renderMutex;
    std::vector<Voice> streaming;
    bool initialised = false;
    Settings settings;
    std::vector<Voice> voices;
    uint64_t serialCounter = 0;
    uint64_t startCounter = 0;
    detail::OutputDriver output;

    // A handle is live only while its voice is active and still holds the serial the handle was
    // made with; otherwise nullptr.
    Voice* voiceFor(int index, uint64_t serial) {
        if (!initialised || index < 0 || index >= static_cast<int>(voices.size())) return nullptr;
        Voice& v = voices[static_cast<size_t>(index)];
        return v.active && v.serial == serial ? &v : nullptr;
    }

    // Streamed voice: makes frames idx and idx + 1 available where the file has them.
    static bool streamFetch(StreamFeed& v, int ch, int64_t idx, const float** f0, const float** f1) {
        // Refills until frame idx + 1 lies inside the window or the file ends. With bufStart 0,
        // bufLen 4096 and idx 4095, frame 4095 moves to the front, bufStart becomes 4095, and a
        // chunk is appended after it. An idx past the window drops the whole window and reads on
        // from its end, chunk by chunk, until idx is reached.
        while (!v.eof && idx + 1 >= v.bufStart + static_cast<int64_t>(v.bufLen)) {
            int64_t end = v.bufStart + static_cast<int64_t>(v.bufLen);
            if (idx >= end) {
                v.bufStart = end;
                v.bufLen = 0;
            } else {
                size_t keep = static_cast<size_t>(end - idx);
                std::copy(v.buf.begin() + (idx - v.bufStart) * ch, v.buf.begin() + (end - v.bufStart) * ch, v.buf.begin());
                v.bufStart = idx;
                v.bufLen = keep;
            }
            // Room for the kept frames plus one more chunk; the read fills the tail.
            v.buf.resize((v.bufLen + kStreamChunk) * static_cast<size_t>(ch));
            size_t n = v.reader->read(v.buf.data() + v.bufLen * ch, kStreamChunk);
            if (n == 0) v.eof = true;
            v.bufLen += n;
        }
        int64_t end = v.bufStart + static_cast<int64_t>(v.bufLen);
        // False when idx lies before the window (only a rewind reaches back) or past the end of
        // the file.
        if (idx < v.bufStart || idx >= end) return false;
        *f0 = v.buf.data() + (idx - v.bufStart) * ch;
        *f1 = idx + 1 < end ? *f0 + ch : *f0;
        return true;
    }

    // The window is emptied so the next fetch reads from the new frame instead of reusing frames
    // from the old spot.
    static void streamRewind(StreamFeed& v, int64_t frame) {
        v.eof = !v.reader->seek(frame);  // past the end: nothing more to read there
        v.bufStart = frame;
        v.bufLen = 0;
    }

    // Frames are read at step = frequency / output rate per output frame. A 22050 Hz sound at its
    // own frequency into 44100 Hz output steps 0.5, so each source frame spans two output frames.
    // Pan only lowers the opposite side: pan 0.5 gives gl = 0.5 * volume and gr = volume.
    void mixVoice(Voice& v, float* out, size_t frames) {
        const Sound::Impl& s = v.sound->impl();
        const int ch = s.channels;
        const double step = static_cast<double>(v.frequency) / settings.sampleRate;
        const float gl = v.volume * (v.pan > 0.f ? 1.f - v.pan : 1.f);
        const float gr = v.volume * (v.pan < 0.f ? 1.f + v.pan : 1.f);
        const int64_t n = static_cast<int64_t>(s.frames);
        for (size_t i = 0; i < frames; ++i) {
            const float* f0;
            const float* f1;
            // Only decoded sounds know their length up front; streamed ones learn it when
            // streamFetch fails below.
            if (!s.stream && v.pos >= static_cast<double>(n)) {
                if (!v.loop || n == 0) {
                    v.clear();
                    return;
                }
                // Wraps a looping play: with n = 100 and pos 101.5, pos becomes 1.5. Any fraction
                // is kept.
                v.pos = std::fmod(v.pos, static_cast<double>(n));
            }
            int64_t idx = static_cast<int64_t>(v.pos);
            if (!s.stream) {
                f0 = s.samples.data() + idx * ch;
                // At the last frame a looping play interpolates toward frame 0; otherwise it holds
                // the last frame.
                f1 = idx + 1 < n ? f0 + ch : (v.loop ? s.samples.data() : f0);
            } else if (!streamFetch(*v.feed, ch, idx, &f0, &f1)) {
                // The window's end is the file's length only once eof is set. A play that is not
                // looping, or whose reader has not reached the end, stops here.
                int64_t length = v.feed->bufStart + static_cast<int64_t>(v.feed->bufLen);
                if (!v.loop || !v.feed->eof || length <= 0) {
                    v.clear();
                    return;
                }
                v.pos = std::fmod(v.pos, static_cast<double>(length));
                idx = static_cast<int64_t>(v.pos);
                // Rewinds to frame 0; the fetch that follows reads forward from there up to the
                // wrapped idx.
                streamRewind(*v.feed, 0);
                if (!streamFetch(*v.feed, ch, idx, &f0, &f1)) {
                    v.clear();
                    return;
                }
            }
            // Linear interpolation between f0 and f1 by the fractional part of the position.
            const float frac = static_cast<float>(v.pos - static_cast<double>(idx));
            float l = f0[0] + (f1[0] - f0[0]) * frac;
            // A mono sound feeds both sides. Only the first two channels of a frame are read.
            float r = ch > 1 ? f0[1] + (f1[1] - f0[1]) * frac : l;
            // The output is interleaved stereo, and every voice adds into it; render clamps the
            // sum at the end.
            out[2 * i] += gl * l;
            out[2 * i + 1] += gr * r;
            v.pos += step;
        }
        // a decoded play that has mixed its last frame is over now, not at the next block
        if (!s.stream && !v.loop && v.pos >= static_cast<double>(n)) v.clear();
    }
};

System::System() : impl_(std::make_unique<Impl>()) {}
System::~System() { close(); }

// Heap-allocated once on first call and never freed, so the same object serves every call.
System& System::process() {
    static System* system = new System();  // never destroyed: players may outlive static destruction
    return *system;
}

Result System::init(const Settings& settings) {
    // Checked before the lock, so invalid settings return InvalidArgument whether or not the
    // system is initialised.
    if (settings.channels < 1 || settings.sampleRate < 1 || settings.bufferFrames < 1) return Result::InvalidArgument;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->initialised) return Result::AlreadyInitialised;
        impl_->settings = settings;
        impl_->voices.clear();
        // Settings::channels is the number of voices that can play at once, not the speaker count.
        impl_->voices.resize(static_cast<size_t>(settings.channels));
        impl_->initialised = true;
    }
    // The output starts outside the lock; the render callback it drives takes that lock itself.
    impl_->output.start(settings.output, settings.sampleRate, settings.bufferFrames,
                        [this](float* out, size_t frames) { render(out, frames); }, settings.onNoOutput);
    return Result::Ok;
}

bool System::isInitialised() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->initialised;
}

Result System::close() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (!impl_->initialised) return Result::NotInitialised;
    }
    impl_->output.stop();  // not under the mixer lock: the device thread may be waiting for it
    // The voices go only after the output has stopped driving render.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (Voice& v : impl_->voices) v.clear();
    impl_->voices.clear();
    impl_->initialised = false;
    return Result::Ok;
}

Result System::createSound(const std::string& path, bool stream, SoundPtr* out) {
    if (!out) return Result::InvalidArgument;
    // The pointer is emptied first, so a failed call leaves *out empty.
    out->reset();
    if (!isInitialised()) return Result::NotInitialised;
    auto impl = std::make_unique<Sound::Impl>();
    impl->path = path;
    impl->stream = stream;
    std::string error;
    if (stream) {
        // This reader serves only to check the file and read its format; it closes on return, and
        // each play opens its own.
        detail::StreamReader reader;
        if (!reader.open(path, &error)) return Result::FileError;
        float probe[2];
        if (reader.read(probe, 1) == 0) return Result::FileError;  // opens but has nothing to play
        impl->sampleRate = reader.info().sampleRate;
        impl->channels = reader.outChannels();
        impl->frames = reader.info().frames > 0 ? static_cast<uint64_t>(reader.info().frames) : 0;
    } else {
        if (!detail::decodeWhole(path, &impl->samples, &impl->channels, &impl->sampleRate, &error))
            return Result::FileError;
        // decodeWhole gives interleaved samples, so frames = sample count / channels.
        impl->frames = impl->samples.size() / static_cast<size_t>(impl->channels);
    }
    out->reset(new Sound(std::move(impl)));
    return Result::Ok;
}

Result System::playSound(const SoundPtr& sound, bool paused, Channel* out) {
    // The handle is reset first, so any failure leaves it invalid.
    if (out) *out = Channel();
    if (!sound) return Result::InvalidArgument;
    std::unique_ptr<detail::StreamReader> reader;
    if (sound->isStream()) {  // opened here, on the caller's thread, not on the mixer's
        reader = std::make_unique<detail::StreamReader>();
        // The file is reopened for each play, so plays of one streamed sound each keep their own
        // read position.
        if (!reader->open(sound->path(), nullptr)) return Result::FileError;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->initialised) return Result::NotInitialised;
    auto& voices = impl_->voices;
    auto it = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.active; });
    if (it == voices.end())  // all busy: take the one that started longest ago
        it = std::min_element(voices.begin(), voices.end(),
                              [](const Voice& a, const Voice& b) { return a.started < b.started; });
    Voice& v = *it;
    // Drops the stolen voice's sound and feed before the new play takes them.
    v.clear();
    v.active = true;
    v.paused = paused;
    v.loop = false;
    v.volume = 1.f;
    v.pan = 0.f;
    v.frequency = static_cast<float>(sound->sampleRate());
    v.pos = 0.0;
    // A new serial makes every handle to the voice's earlier play stale.
    v.serial = ++impl_->serialCounter;
    v.started = ++impl_->startCounter;
    v.sound = sound;
    if (reader) {
        v.feed = std::make_shared<StreamFeed>();
        v.feed->reader = std::move(reader);
    }
    v.seekPending = false;
    if (out) *out = Channel(this, static_cast<int>(it - voices.begin()), v.serial);
    return Result::Ok;
}

Result System::stopAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->initialised) return Result::NotInitialised;
    for (Voice& v : impl_->voices) v.clear();
    return Result::Ok;
}

void System::render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.f);
    // Serialises mixers, since the streaming vector below is shared between calls.
    std::lock_guard<std::mutex> rendering(impl_->renderMutex);
    std::vector<Voice>& streaming = impl_->streaming;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (!impl_->initialised) return;
        for (Voice& v : impl_->voices) {
            if (!v.active || v.paused) continue;
            if (!v.feed) {
                impl_->mixVoice(v, out, frames);
                continue;
            }
            // A copy, so the file is read outside the lock. Clearing seekPending on the original
            // makes each seek happen once.
            streaming.push_back(v);
            v.seekPending = false;
        }
    }
    // The copies share each play's feed; reading the file here holds up no other thread.
    for (Voice& copy : streaming) {
        // The copy's pos is the frame setPosition asked for; the reader and window move there
        // before mixing.
        if (copy.seekPending) Impl::streamRewind(*copy.feed, static_cast<int64_t>(copy.pos));
        impl_->mixVoice(copy, out, frames);
    }
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        for (Voice& copy : streaming) {
            // A play stopped, replaced or moved meanwhile keeps what its caller made of it.
            auto it = std::find_if(impl_->voices.begin(), impl_->voices.end(), [&](const Voice& v) {
                // A seek made during the mix raises seekCount, so this copy no longer matches and
                // its position is dropped in favour of the new one.
                return v.active && v.serial == copy.serial && v.seekCount == copy.seekCount;
            });
            if (it == impl_->voices.end()) continue;
            // Only the position goes back; volume, pan and the rest may have been changed by
            // callers meanwhile.
            if (copy.active) {
                it->pos = copy.pos;
            } else {
                // The feed leaves the voice under the lock, but its file closes when streaming is
                // cleared.
                copy.feed = std::move(it->feed);  // closed below, outside the lock
                it->clear();
            }
        }
    }
    streaming.clear();  // the last reference to an ended play's feed may close its file here
    // Summed voices can pass full scale; each sample is clamped to [-1, 1].
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

int System::sampleRate() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->settings.sampleRate;
}

int System::numChannels() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // 0 before init and after close, when there are no voices.
    return impl_->initialised ? static_cast<int>(impl_->voices.size()) : 0;
}

// Counts active voices, paused ones included.
int System::channelsPlaying() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(std::count_if(impl_->voices.begin(), impl_->voices.end(), [](const Voice& v) { return v.active; }));
}

std::string System::outputName() const { return impl_->output.name(); }
bool System::waitForOutput(int timeoutMs) const { return impl_->output.waitChosen(timeoutMs); }

// ---- Channel --------------------------------------------------------------------------------

#define SOUNDLIB_WITH_VOICE(fail)                                         \
    if (!system_) return fail;                                            \
    std::lock_guard<std::mutex> lock(system_->impl_->mutex);              \
    Voice* v = system_->impl_->voiceFor(index_, serial_);                 \
    if (!v) return fail;

bool Channel::isValid() const {
    SOUNDLIB_WITH_VOICE(false)
    (void)v;
    return true;
}
// Same as isValid: a paused play still counts as playing.
bool Channel::isPlaying() const { return isValid(); }

Result Channel::stop() {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->clear();
    return Result::Ok;
}
Result Channel::setPaused(bool paused) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->paused = paused;
    return Result::Ok;
}
Result Channel::setVolume(float volume) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->volume = std::isfinite(volume) ? std::max(volume, 0.f) : 0.f;
    return Result::Ok;
}
Result Channel::setPan(float pan) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->pan = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    return Result::Ok;
}
Result Channel::setFrequency(float hz) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->frequency = std::isfinite(hz) ? std::clamp(hz, 0.f, kMaxFrequency) : 0.f;
    return Result::Ok;
}
Result Channel::setLoop(bool loop) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    v->loop = loop;
    return Result::Ok;
}
Result Channel::setPosition(uint64_t frame) {
    SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
    frame = std::min(frame, kMaxPosition);
    v->pos = static_cast<double>(frame);
    if (v->feed) {  // the mixer seeks the reader, outside the system's lock
        v->seekPending = true;
        ++v->seekCount;
    }
    return Result::Ok;
}
// The rate is read under the lock, which is released before setPosition takes it again. If the
// play was replaced in between, setPosition's own serial check returns InvalidHandle.
Result Channel::setPositionMs(unsigned ms) {
    uint64_t rate = 0;
    {
        SOUNDLIB_WITH_VOICE(Result::InvalidHandle)
        rate = static_cast<uint64_t>(v->sound->sampleRate());
    }
    // 1500 ms at 44100 Hz gives 1500 * 44100 / 1000 = 66150 frames.
    return setPosition(static_cast<uint64_t>(ms) * rate / 1000);
}
bool Channel::getPaused() const {
    SOUNDLIB_WITH_VOICE(false)
    return v->paused;
}
float Channel::getVolume() const {
    SOUNDLIB_WITH_VOICE(0.f)
    return v->volume;
}
float Channel::getPan() const {
    SOUNDLIB_WITH_VOICE(0.f)
    return v->pan;
}
float Channel::getFrequency() const {
    SOUNDLIB_WITH_VOICE(0.f)
    return v->frequency;
}
bool Channel::getLoop() const {
    SOUNDLIB_WITH_VOICE(false)
    return v->loop;
}
uint64_t Channel::getPosition() const {
    // The fractional part of the position is dropped.
    SOUNDLIB_WITH_VOICE(0)
    return static_cast<uint64_t>(v->pos);
}
unsigned Channel::getPositionMs() const {
    SOUNDLIB_WITH_VOICE(0)
    int rate = v->sound->sampleRate();
    // 66150 frames at 44100 Hz gives 1500 ms; a rate of 0 gives 0.
    return rate > 0 ? static_cast<unsigned>(static_cast<uint64_t>(v->pos) * 1000 / static_cast<uint64_t>(rate)) : 0;
}

#undef SOUNDLIB_WITH_VOICE

}  // namespace soundlib
