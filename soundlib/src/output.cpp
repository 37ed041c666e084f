/*
 * Picks, starts and stops the stereo float output that pulls blocks from the mixer's render
 * callback, and opens the app's duplex device streams. OutputDriver::start resolves the kind and
 * makes a fresh shared Run. Offline only sets a name, NoSound starts a paced thread, and other
 * kinds start an opener thread that tries libpulse-simple, then ALSA through RtAudio, and
 * otherwise falls back to the nosound thread and calls onNoOutput. Every output renders through
 * Run::renderBlock under the Run's mutex, so once stop() has set stopping no later call reaches
 * the mixer. stop() waits a bounded time for the opener and tears the output down outside that
 * mutex.
 */
#include "output.h"

#include <alsa/asoundlib.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace soundlib {
namespace detail {

namespace {

// An ALSA error handler with the library's signature that drops every message.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The handler is process-wide, so it is installed only once, before the first ALSA open.
void silenceAlsaOnce() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(silentAlsaError); });
}

// RtAudio's error callback, set to drop errors: failures show up instead as exceptions or in the
// isStreamOpen and isStreamRunning checks below.
void ignoreRtError(RtAudioError::Type, const std::string&) {}

}  // namespace

// Only Auto consults the environment, so an explicit kind wins: with SOUNDLIB_OUTPUT=alsa, Auto
// gives Alsa and Pulse stays Pulse. An absent or unknown value gives Auto.
Output resolveOutput(Output kind) {
    if (kind != Output::Auto) return kind;
    const char* env = std::getenv("SOUNDLIB_OUTPUT");
    if (!env) return Output::Auto;
    if (!std::strcmp(env, "pulse")) return Output::Pulse;
    if (!std::strcmp(env, "alsa")) return Output::Alsa;
    if (!std::strcmp(env, "nosound")) return Output::NoSound;
    if (!std::strcmp(env, "offline")) return Output::Offline;
    return Output::Auto;
}

// Answers a running stream or nullptr with error set (when error is non-null). bufferFrames is in
// and out, since RtAudio may grant another block size.
std::unique_ptr<RtAudio> openRtAudio(RtAudio::Api api, int outChannels, int inChannels, int sampleRate,
                                     unsigned* bufferFrames, unsigned nBuffers, RtAudioCallback cb, void* user,
                                     std::string* error) {
    if (api == RtAudio::LINUX_ALSA) silenceAlsaOnce();
    try {
        auto rt = std::make_unique<RtAudio>(api);
        rt->showWarnings(false);
        // A different current API means the requested backend was not taken, so the stream would
        // go to some other one.
        if (rt->getCurrentApi() != api) {
            if (error) *error = "API not compiled in";
            return nullptr;
        }
        if (rt->getDeviceCount() == 0) {
            if (error) *error = "no device";
            return nullptr;
        }
        RtAudio::StreamParameters out, in;
        out.deviceId = rt->getDefaultOutputDevice();
        out.nChannels = static_cast<unsigned>(outChannels);
        in.deviceId = rt->getDefaultInputDevice();
        in.nChannels = static_cast<unsigned>(inChannels);
        RtAudio::StreamOptions options;
        options.streamName = "demohost";
        options.numberOfBuffers = nBuffers;
        // A side with zero channels is passed as nullptr, giving an output-only or input-only
        // stream on the default devices.
        rt->openStream(outChannels > 0 ? &out : nullptr, inChannels > 0 ? &in : nullptr, RTAUDIO_FLOAT32,
                       static_cast<unsigned>(sampleRate), bufferFrames, cb, user, &options, ignoreRtError);
        if (!rt->isStreamOpen()) {
            if (error) *error = "stream did not open";
            return nullptr;
        }
        rt->startStream();
        if (!rt->isStreamRunning()) {
            if (error) *error = "stream did not start";
            // The stream opened but did not run, so it is closed here; rt itself is freed on
            // return.
            rt->closeStream();
            return nullptr;
        }
        return rt;
    } catch (const RtAudioError& e) {
        if (error) *error = e.getMessage();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

// Aborts rather than stops, so queued audio is dropped instead of drained. Exceptions are
// swallowed so rt is reset whatever the backend does.
void closeRtAudio(std::unique_ptr<RtAudio>& rt) {
    if (!rt) return;
    try {
        if (rt->isStreamRunning()) rt->abortStream();
        if (rt->isStreamOpen()) rt->closeStream();
    } catch (...) {
    }
    rt.reset();
}

// PulseAudio through libpulse-simple, with a short target latency (RtAudio's PulseAudio backend
// leaves the server's default of about two seconds): one writer thread mixes a block and writes it.
class PulseOutput {
public:
    // Answers nullptr when no PulseAudio server accepts the stream. The writer thread starts
    // inside the constructor.
    static std::unique_ptr<PulseOutput> open(int rate, unsigned frames, OutputDriver::RenderFn render) {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = 2;
        const uint32_t bytesPerFrame = 2 * sizeof(float);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        // Integer division comes first: at 44100 Hz, 44 × 60 = 2640 frames × 8 bytes = 21120
        // bytes, about 59.9 ms. The fields set to -1 leave the server's defaults.
        attr.tlength = static_cast<uint32_t>(rate / 1000 * kLatencyMs) * bytesPerFrame;  // ~60 ms queued
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "demohost", PA_STREAM_PLAYBACK, nullptr, "soundlib mixer", &spec,
                                     nullptr, &attr, &error);
        if (!s) return nullptr;
        // Blocks are capped at 512 frames: the default 1024 becomes 512, about 11.6 ms at 44.1
        // kHz.
        auto writer = std::make_shared<Writer>(s, std::min(frames, 512u), std::move(render));
        return std::unique_ptr<PulseOutput>(new PulseOutput(writer));
    }
    // Setting stop under the writer's mutex means the writer sees it before its next render; it
    // then gets at most one second to flush and mark itself ended.
    ~PulseOutput() {
        std::unique_lock<std::mutex> lock(writer_->mutex);
        writer_->stop = true;
        // A stalled server keeps a write or the flush from returning: never hang the exit on it.
        bool ended = writer_->cv.wait_for(lock, std::chrono::seconds(1), [this] { return writer_->ended; });
        lock.unlock();
        // When the writer does not end in time it is detached. It holds its own shared_ptr to the
        // Writer, so the pa_simple stream is freed when that thread finally exits.
        if (ended)
            thread_.join();
        else
            thread_.detach();  // the last owner of the writer frees the stream

    }

private:
    static constexpr int kLatencyMs = 60;
    // Shared by the output and its writer thread, so a writer left blocked in a write stays safe.
    struct Writer {
        Writer(pa_simple* s, unsigned frames, OutputDriver::RenderFn render)
            : simple(s), frames(frames), render(std::move(render)) {}
        ~Writer() { pa_simple_free(simple); }
        pa_simple* simple;
        unsigned frames;
        OutputDriver::RenderFn render;
        std::mutex mutex;
        std::condition_variable cv;
        bool stop = false;   // set by the output: no more rendering
        bool ended = false;  // the writer is done
    };
    explicit PulseOutput(std::shared_ptr<Writer> writer)
        : writer_(std::move(writer)), thread_(&PulseOutput::run, writer_) {}
    // The stop check and the render share one lock, so no render starts after stop is set. The
    // write runs outside the lock because pa_simple_write blocks until the server wants more,
    // which also paces the loop.
    static void run(std::shared_ptr<Writer> w) {
        std::vector<float> block(static_cast<size_t>(w->frames) * 2);
        int error = 0;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(w->mutex);
                if (w->stop) break;
                w->render(block.data(), w->frames);
            }
            // A failed write ends the loop; the flush and ended still follow, so the destructor
            // can join.
            if (pa_simple_write(w->simple, block.data(), block.size() * sizeof(float), &error) < 0) break;
        }
        pa_simple_flush(w->simple, &error);  // stop now: drop what is queued
        std::lock_guard<std::mutex> lock(w->mutex);
        w->ended = true;
        w->cv.notify_all();
    }
    std::shared_ptr<Writer> writer_;
    std::thread thread_;
};

// One Run per start(). The opener thread holds a shared_ptr to it, while the render callbacks and
// the nosound thread use a raw pointer, kept valid because run_ holds the Run until stop() has
// joined them.
struct OutputDriver::Run {
    Run(int rate, unsigned frames, RenderFn render, NoOutputFn noOutput)
        : rate(rate), frames(frames), render(std::move(render)), noOutput(std::move(noOutput)) {}
    // Every output renders through here, so nothing reaches the caller's render once stopping is set.
    void renderBlock(float* out, size_t n) {
        // Holding the mutex across render makes stop(), which sets stopping under the same mutex,
        // wait for a block in progress. n is in frames, so a silent block is n × 2 floats.
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            std::fill(out, out + n * 2, 0.f);
        else
            render(out, n);
    }
    void open(Output kind);
    void nosoundMain();

    const int rate;
    const unsigned frames;
    const RenderFn render;
    const NoOutputFn noOutput;

    std::mutex mutex;
    std::condition_variable cv;
    std::string name;  // "" until chosen
    bool stopping = false;
    // True by default so stop() waits only when start() launched an opener and set this false.
    bool openerDone = true;
    std::thread nosound;
    std::unique_ptr<RtAudio> device;
    std::unique_ptr<PulseOutput> pulse;
};

namespace {
// The RtAudio callback for the mixer's ALSA output; input is ignored and 0 keeps the stream
// running.
int deviceCallback(void* out, void*, unsigned int frames, double, RtAudioStreamStatus, void* user) {
    static_cast<OutputDriver::Run*>(user)->renderBlock(static_cast<float*>(out), frames);
    return 0;
}
}  // namespace

// Runs on the opener thread. Both attempts are made without the mutex, since they may wait on the
// audio server, and are installed under it only when no stop came meanwhile.
void OutputDriver::Run::open(Output kind) {
    std::unique_ptr<PulseOutput> opened;
    std::unique_ptr<RtAudio> rt;
    std::string chosen = "nosound";
    std::string tried;
    auto cancelled = [this] {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    };
    // Each attempt first checks for a stop, so a stop during a slow PulseAudio attempt skips the
    // ALSA one.
    if ((kind == Output::Auto || kind == Output::Pulse) && !cancelled()) {
        opened = PulseOutput::open(rate, frames, [this](float* out, size_t n) { renderBlock(out, n); });
        if (opened) chosen = "pulse";
        else tried = "PulseAudio";
    }
    if (!opened && (kind == Output::Auto || kind == Output::Alsa) && !cancelled()) {
        unsigned n = frames;
        // Two output channels, no input, four buffers; the block size RtAudio grants in n is not
        // kept.
        rt = openRtAudio(RtAudio::LINUX_ALSA, 2, 0, rate, &n, 4, deviceCallback, this, nullptr);
        if (rt) chosen = "alsa";
        else tried += tried.empty() ? "ALSA" : ", ALSA";
    }
    std::unique_lock<std::mutex> lock(mutex);
    bool silent = false;
    if (stopping) {
        // Released with the mutex unlocked: the Pulse writer and the ALSA callback both call
        // renderBlock, which takes this mutex, and teardown waits on them.
        lock.unlock();
        opened.reset();
        closeRtAudio(rt);
        lock.lock();
    } else {
        pulse = std::move(opened);
        device = std::move(rt);
        name = chosen;
        silent = !pulse && !device;
        // The nosound fallback keeps channels advancing in real time, so plays still end on time.
        if (silent) nosound = std::thread(&Run::nosoundMain, this);
    }
    // Told before the opener counts as done, so a stop() waiting for it also waits for the telling.
    if (silent && noOutput) {
        // Unlocked so the callback can call name() or waitChosen(), which take this mutex.
        lock.unlock();
        noOutput(tried);
        lock.lock();
    }
    openerDone = true;
    cv.notify_all();
}

// Paces by absolute deadlines: next grows by one block each turn, so render time does not add up
// to drift. 1024 frames at 44100 Hz is about 23.2 ms per block.
void OutputDriver::Run::nosoundMain() {
    std::vector<float> scratch(static_cast<size_t>(frames) * 2);
    const auto block = std::chrono::duration<double>(static_cast<double>(frames) / rate);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        lock.unlock();
        // The mutex is released first because renderBlock takes it itself; the wait below wakes
        // early when stop() notifies.
        renderBlock(scratch.data(), frames);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(block);
        lock.lock();
        cv.wait_until(lock, next, [this] { return stopping; });
    }
}

OutputDriver::OutputDriver() = default;  // (Run is complete here)
OutputDriver::~OutputDriver() { stop(); }

// Any previous output is stopped first. A fresh Run each time means an opener detached by an
// earlier stop keeps its own Run and cannot touch this one.
void OutputDriver::start(Output kind, int sampleRate, unsigned bufferFrames, RenderFn render, NoOutputFn noOutput) {
    stop();
    auto run = std::make_shared<Run>(sampleRate, bufferFrames, std::move(render), std::move(noOutput));
    kind = resolveOutput(kind);
    if (kind == Output::Offline) {
        run->name = "offline";
    } else if (kind == Output::NoSound) {
        run->name = "nosound";
        run->nosound = std::thread(&Run::nosoundMain, run.get());
    } else {
        run->openerDone = false;
        // The lambda holds a shared_ptr copy, so the Run outlives this driver if the opener is
        // detached.
        starter_ = std::thread([run, kind] { run->open(kind); });
    }
    // Published under mutex_ after the threads start; name() and waitChosen() read it through
    // current().
    std::lock_guard<std::mutex> lock(mutex_);
    run_ = std::move(run);
}

// stop() can run again harmlessly: the Run stays in run_, stopping is already set, and the threads
// and devices were already moved out.
void OutputDriver::stop() {
    std::shared_ptr<Run> run = current();  // kept: its name stays that of the last output
    if (!run) return;
    std::unique_lock<std::mutex> lock(run->mutex);
    // Wakes the nosound thread's wait and anyone in waitChosen.
    run->stopping = true;
    run->cv.notify_all();
    if (starter_.joinable()) {
        // The opener only waits on the audio server; give it a little time, never hang the exit.
        bool done = run->cv.wait_for(lock, std::chrono::seconds(3), [&run] { return run->openerDone; });
        lock.unlock();
        if (done)
            starter_.join();
        else
            starter_.detach();  // it closes what it opens and installs nothing
        lock.lock();
    }
    // Moved out under the lock: once stopping is set, open() installs nothing more. The teardown
    // itself runs unlocked, because it waits on threads and callbacks that lock run->mutex.
    std::thread nosound = std::move(run->nosound);
    std::unique_ptr<RtAudio> device = std::move(run->device);
    std::unique_ptr<PulseOutput> pulse = std::move(run->pulse);
    lock.unlock();
    if (nosound.joinable()) nosound.join();
    // The Pulse writer is joined, or detached after one second.
    pulse.reset();
    closeRtAudio(device);
}

std::shared_ptr<OutputDriver::Run> OutputDriver::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return run_;
}

// "" before start(), or while the opener has not chosen.
std::string OutputDriver::name() const {
    std::shared_ptr<Run> run = current();
    if (!run) return "";
    std::lock_guard<std::mutex> lock(run->mutex);
    return run->name;
}

// False when nothing was started or on timeout. Offline and NoSound are named inside start(), so
// for them this answers true at once.
bool OutputDriver::waitChosen(int timeoutMs) const {
    std::shared_ptr<Run> run = current();
    if (!run) return false;
    std::unique_lock<std::mutex> lock(run->mutex);
    return run->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&run] { return !run->name.empty(); });
}

}  // namespace detail
}  // namespace soundlib

// ---- DeviceStream ---------------------------------------------------------------------------

namespace soundlib {

struct DeviceStream::Impl {
    std::unique_ptr<RtAudio> rt;
    std::string api;
    Callback callback = nullptr;
    void* user = nullptr;
    int outChannels = 0;
    int inChannels = 0;
    unsigned frames = 0;
    // Counts callbacks since the last open, which resets it to 0.
    unsigned long long tick = 0;

    // Adapts RtAudio's void* callback to the public Callback; the post-increment makes the first
    // block's tick 0.
    static int trampoline(void* out, void* in, unsigned int frames, double, RtAudioStreamStatus, void* user) {
        auto* self = static_cast<Impl*>(user);
        self->callback(static_cast<float*>(out), static_cast<float*>(in), frames, self->outChannels,
                       self->inChannels, self->tick++, self->user);
        return 0;
    }
};

DeviceStream::DeviceStream() : impl_(std::make_unique<Impl>()) {}
DeviceStream::~DeviceStream() { close(); }

bool DeviceStream::open(int outChannels, int inChannels, int sampleRate, unsigned bufferFrames, unsigned nBuffers,
                        Callback callback, void* user, std::string* error) {
    // Any stream already open is closed first, so a failed open leaves none open.
    close();
    if (!callback || (outChannels <= 0 && inChannels <= 0) || sampleRate <= 0) {
        if (error) *error = "invalid arguments";
        return false;
    }
    impl_->callback = callback;
    impl_->user = user;
    // Negative counts become 0, so openRtAudio passes that side as nullptr.
    impl_->outChannels = outChannels > 0 ? outChannels : 0;
    impl_->inChannels = inChannels > 0 ? inChannels : 0;
    impl_->tick = 0;
    std::string reasons;
    // SOUNDLIB_OUTPUT may narrow this to pulse or alsa; nosound or offline leave apis empty,
    // giving "no audio output configured".
    Output wanted = detail::resolveOutput(Output::Auto);
    // The stream is duplex (the app's input and output blocks in one callback), which libpulse-simple's
    // one-way streams cannot give: here PulseAudio goes through RtAudio, with its longer queue, while the
    // mixer's output-only path above keeps libpulse-simple for its short latency.
    std::vector<std::pair<RtAudio::Api, const char*>> apis;
    if (wanted == Output::Auto || wanted == Output::Pulse) apis.push_back({RtAudio::LINUX_PULSE, "pulse"});
    if (wanted == Output::Auto || wanted == Output::Alsa) apis.push_back({RtAudio::LINUX_ALSA, "alsa"});
    for (auto& api : apis) {
        // Reset on each attempt because openRtAudio may change it. 0 means 256 frames, and 0
        // buffers means 4.
        unsigned frames = bufferFrames > 0 ? bufferFrames : 256;
        std::string why;
        impl_->rt = detail::openRtAudio(api.first, impl_->outChannels, impl_->inChannels, sampleRate, &frames,
                                        nBuffers > 0 ? nBuffers : 4, &Impl::trampoline, impl_.get(), &why);
        if (impl_->rt) {
            impl_->api = api.second;
            impl_->frames = frames;
            return true;
        }
        // Collects every failure, e.g. "pulse: no device; alsa: stream did not open".
        reasons += std::string(reasons.empty() ? "" : "; ") + api.second + ": " + why;
    }
    if (error) *error = reasons.empty() ? "no audio output configured" : reasons;
    return false;
}

void DeviceStream::close() {
    // Harmless when nothing is open, since closeRtAudio accepts an empty pointer.
    detail::closeRtAudio(impl_->rt);
    impl_->api.clear();
}

bool DeviceStream::isOpen() const { return impl_->rt != nullptr; }
std::string DeviceStream::apiName() const { return impl_->api; }
unsigned DeviceStream::bufferFrames() const { return impl_->frames; }

}  // namespace soundlib
