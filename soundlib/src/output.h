#pragma once
// The output: PulseAudio (libpulse-simple), then ALSA (RtAudio), else a real-time "nosound"
// thread, else nothing (offline). The device is opened on a helper thread so start() never blocks.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "soundlib/soundlib.h"


namespace soundlib {
namespace detail {

class OutputDriver {
public:
    using RenderFn = std::function<void(float* out, size_t frames)>;

    OutputDriver();
    ~OutputDriver();
    OutputDriver(const OutputDriver&) = delete;
    OutputDriver& operator=(const OutputDriver&) = delete;

    using NoOutputFn = std::function<void(const std::string& tried)>;

    void start(Output kind, int sampleRate, unsigned bufferFrames, RenderFn render, NoOutputFn noOutput = nullptr);
    void stop();
    std::string name() const;
    bool waitChosen(int timeoutMs) const;

    // One start's outputs, shared with its opener thread: an opener that stop() gave up on only
    // touches its own run, which outlives it and which nothing installs into after the stop.
    struct Run;

private:
    std::shared_ptr<Run> current() const;

    mutable std::mutex mutex_;  // guards run_
    std::shared_ptr<Run> run_;
    std::thread starter_;
};

// Output kind from SOUNDLIB_OUTPUT when kind is Auto.
Output resolveOutput(Output kind);


}  // namespace detail
}  // namespace soundlib
