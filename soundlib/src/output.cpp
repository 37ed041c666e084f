#include "output.h"

#include <alsa/asoundlib.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <rtaudio/RtAudio.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace soundlib {
namespace detail {

namespace {

void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaOnce() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(silentAlsaError); });
}

void ignoreRtError(RtAudioError::Type, const std::string&) {}

}  // namespace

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

std::unique_ptr<RtAudio> openRtAudio(RtAudio::Api api, int outChannels, int inChannels, int sampleRate,
                                     unsigned* bufferFrames, unsigned nBuffers, RtAudioCallback cb, void* user,
                                     std::string* error) {
    if (api == RtAudio::LINUX_ALSA) silenceAlsaOnce();
    try {
        auto rt = std::make_unique<RtAudio>(api);
        rt->showWarnings(false);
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
        rt->openStream(outChannels > 0 ? &out : nullptr, inChannels > 0 ? &in : nullptr, RTAUDIO_FLOAT32,
                       static_cast<unsigned>(sampleRate), bufferFrames, cb, user, &options, ignoreRtError);
        if (!rt->isStreamOpen()) {
            if (error) *error = "stream did not open";
            return nullptr;
        }
        rt->startStream();
        if (!rt->isStreamRunning()) {
            if (error) *error = "stream did not start";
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
    static std::unique_ptr<PulseOutput> open(int rate, unsigned frames, OutputDriver::RenderFn* render) {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = 2;
        const uint32_t bytesPerFrame = 2 * sizeof(float);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(rate / 1000 * kLatencyMs) * bytesPerFrame;  // ~60 ms queued
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "demohost", PA_STREAM_PLAYBACK, nullptr, "soundlib mixer", &spec,
                                     nullptr, &attr, &error);
        if (!s) return nullptr;
        auto out = std::unique_ptr<PulseOutput>(new PulseOutput(s, frames, render));
        out->thread_ = std::thread(&PulseOutput::run, out.get());
        return out;
    }
    ~PulseOutput() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        int error = 0;
        pa_simple_flush(simple_, &error);  // stop now: drop what is queued
        pa_simple_free(simple_);
    }

private:
    static constexpr int kLatencyMs = 60;
    PulseOutput(pa_simple* s, unsigned frames, OutputDriver::RenderFn* render)
        : simple_(s), frames_(std::min(frames, 512u)), render_(render) {}
    void run() {
        std::vector<float> block(static_cast<size_t>(frames_) * 2);
        while (!stop_) {
            (*render_)(block.data(), frames_);
            int error = 0;
            if (pa_simple_write(simple_, block.data(), block.size() * sizeof(float), &error) < 0) break;
        }
    }
    pa_simple* simple_;
    unsigned frames_;
    OutputDriver::RenderFn* render_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

namespace {
int deviceCallback(void* out, void*, unsigned int frames, double, RtAudioStreamStatus, void* user) {
    auto* render = static_cast<OutputDriver::RenderFn*>(user);
    (*render)(static_cast<float*>(out), frames);
    return 0;
}
}  // namespace

OutputDriver::OutputDriver() = default;  // (PulseOutput is complete here)
OutputDriver::~OutputDriver() { stop(); }

void OutputDriver::start(Output kind, int sampleRate, unsigned bufferFrames, RenderFn render) {
    stop();
    rate_ = sampleRate;
    frames_ = bufferFrames;
    render_ = std::move(render);
    kind = resolveOutput(kind);
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    name_.clear();
    if (kind == Output::Offline) {
        name_ = "offline";
        return;
    }
    if (kind == Output::NoSound) {
        name_ = "nosound";
        nosound_ = std::thread(&OutputDriver::nosoundMain, this);
        return;
    }
    starterDone_ = false;
    starter_ = std::thread(&OutputDriver::starterMain, this, kind);
}

void OutputDriver::starterMain(Output kind) {
    std::unique_ptr<PulseOutput> pulse;
    std::unique_ptr<RtAudio> device;
    std::string chosen = "nosound";
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    };
    if ((kind == Output::Auto || kind == Output::Pulse) && !stopping()) {
        pulse = PulseOutput::open(rate_, frames_, &render_);
        if (pulse) chosen = "pulse";
    }
    if (!pulse && (kind == Output::Auto || kind == Output::Alsa) && !stopping()) {
        unsigned frames = frames_;
        device = openRtAudio(RtAudio::LINUX_ALSA, 2, 0, rate_, &frames, 4, deviceCallback, &render_, nullptr);
        if (device) chosen = "alsa";
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
        lock.unlock();
        pulse.reset();
        closeRtAudio(device);
        lock.lock();
    } else if (pulse || device) {
        pulse_ = std::move(pulse);
        device_ = std::move(device);
        name_ = chosen;
    } else {
        name_ = "nosound";
        nosound_ = std::thread(&OutputDriver::nosoundMain, this);
    }
    starterDone_ = true;
    cv_.notify_all();
}

void OutputDriver::nosoundMain() {
    std::vector<float> scratch(static_cast<size_t>(frames_) * 2);
    const auto block = std::chrono::duration<double>(static_cast<double>(frames_) / rate_);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        render_(scratch.data(), frames_);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(block);
        lock.lock();
        cv_.wait_until(lock, next, [this] { return stopping_; });
    }
}

void OutputDriver::stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    cv_.notify_all();
    if (starter_.joinable()) {
        // The helper only waits on the audio server; give it a little time, never hang the exit.
        bool done = cv_.wait_for(lock, std::chrono::seconds(3), [this] { return starterDone_; });
        lock.unlock();
        if (done)
            starter_.join();
        else
            starter_.detach();
        lock.lock();
    }
    std::thread nosound = std::move(nosound_);
    std::unique_ptr<RtAudio> device = std::move(device_);
    std::unique_ptr<PulseOutput> pulse = std::move(pulse_);
    lock.unlock();
    if (nosound.joinable()) nosound.join();
    pulse.reset();
    closeRtAudio(device);
}

std::string OutputDriver::name() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return name_;
}

bool OutputDriver::waitChosen(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !name_.empty(); });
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
    unsigned long long tick = 0;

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
    close();
    if (!callback || (outChannels <= 0 && inChannels <= 0) || sampleRate <= 0) {
        if (error) *error = "invalid arguments";
        return false;
    }
    impl_->callback = callback;
    impl_->user = user;
    impl_->outChannels = outChannels > 0 ? outChannels : 0;
    impl_->inChannels = inChannels > 0 ? inChannels : 0;
    impl_->tick = 0;
    std::string reasons;
    Output wanted = detail::resolveOutput(Output::Auto);
    std::vector<std::pair<RtAudio::Api, const char*>> apis;
    if (wanted == Output::Auto || wanted == Output::Pulse) apis.push_back({RtAudio::LINUX_PULSE, "pulse"});
    if (wanted == Output::Auto || wanted == Output::Alsa) apis.push_back({RtAudio::LINUX_ALSA, "alsa"});
    for (auto& api : apis) {
        unsigned frames = bufferFrames > 0 ? bufferFrames : 256;
        std::string why;
        impl_->rt = detail::openRtAudio(api.first, impl_->outChannels, impl_->inChannels, sampleRate, &frames,
                                        nBuffers > 0 ? nBuffers : 4, &Impl::trampoline, impl_.get(), &why);
        if (impl_->rt) {
            impl_->api = api.second;
            impl_->frames = frames;
            return true;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + api.second + ": " + why;
    }
    if (error) *error = reasons.empty() ? "no audio output configured" : reasons;
    return false;
}

void DeviceStream::close() {
    detail::closeRtAudio(impl_->rt);
    impl_->api.clear();
}

bool DeviceStream::isOpen() const { return impl_->rt != nullptr; }
std::string DeviceStream::apiName() const { return impl_->api; }
unsigned DeviceStream::bufferFrames() const { return impl_->frames; }

}  // namespace soundlib
