#pragma once
// The output: PulseAudio (libpulse-simple), then ALSA (RtAudio), else a real-time "nosound"
// thread, else nothing (offline). The device is opened on a helper thread so start() never blocks.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "soundlib/soundlib.h"

class RtAudio;

namespace soundlib {
namespace detail {
class PulseOutput;
}
}  // namespace soundlib

namespace soundlib {
namespace detail {

class OutputDriver {
public:
    using RenderFn = std::function<void(float* out, size_t frames)>;

    OutputDriver();
    ~OutputDriver();
    OutputDriver(const OutputDriver&) = delete;
    OutputDriver& operator=(const OutputDriver&) = delete;

    void start(Output kind, int sampleRate, unsigned bufferFrames, RenderFn render);
    void stop();
    std::string name() const;
    bool waitChosen(int timeoutMs) const;

private:
    void starterMain(Output kind);
    void nosoundMain();

    int rate_ = 44100;
    unsigned frames_ = 1024;
    RenderFn render_;

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::string name_;  // "" until chosen
    bool stopping_ = false;
    bool starterDone_ = true;
    std::thread starter_;
    std::thread nosound_;
    std::unique_ptr<RtAudio> device_;
    std::unique_ptr<PulseOutput> pulse_;
};

// Output kind from SOUNDLIB_OUTPUT when kind is Auto.
Output resolveOutput(Output kind);


}  // namespace detail
}  // namespace soundlib
