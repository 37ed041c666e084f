/*
 * Runs the process's single audio device stream and routes its buffers to an app's audioIn and
 * audioOut. Setup and close replace the device under the state's mutex. Start and stop only flip
 * the running flag that the device thread checks, so a stopped stream keeps its device open and
 * outputs silence.
 */
#include "ofSoundStream.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ofBaseApp.h"
#include "ofLog.h"
#include "ofSoundService.h"
#include "soundlib/soundlib.h"

namespace {
// The process's one device stream. Set-up and close take the mutex, from any thread; the device thread
// reads the app and the running flag, and runs only while the stream is open.
struct StreamState {
    std::mutex mutex;
    soundlib::DeviceStream device;
    ofBaseApp* app = nullptr;
    // Checked on every callback. Clearing it silences output without closing the device.
    std::atomic<bool> running{false};
};
StreamState& state() {
    static StreamState* s = new StreamState();  // never destroyed: the device thread may outlive statics
    return *s;
}

// Zeroes the output first, so a stopped stream or a missing app yields silence rather than stale
// data. Input goes to audioIn before audioOut fills the buffer, and the output is then clamped to
// [-1, 1], so a sample of 1.5 is sent as 1.
void callback(float* out, float* in, unsigned frames, int outChannels, int inChannels, unsigned long long tick,
              void* user) {
    auto* s = static_cast<StreamState*>(user);
    if (out) std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(outChannels), 0.0f);
    if (!s->running.load() || !s->app) return;
    if (in && inChannels > 0) s->app->audioIn(in, static_cast<int>(frames), inChannels, 0, static_cast<long long>(tick));
    if (out && outChannels > 0) {
        s->app->audioOut(out, static_cast<int>(frames), outChannels, 0, static_cast<long long>(tick));
        for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(outChannels); ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}
}  // namespace

bool ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate, int bufferSize,
                        int nBuffers) {
    ofSoundRegisterService();
    StreamState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Callbacks are turned off before the device closes and the app changes. A failed open leaves
    // app null and running false.
    s.running = false;
    s.device.close();
    s.app = app;
    std::string error;
    // A buffer size or buffer count below 1 is raised to 1.
    bool ok = s.device.open(nOutputChannels, nInputChannels, sampleRate, static_cast<unsigned>(std::max(bufferSize, 1)),
                            static_cast<unsigned>(std::max(nBuffers, 1)), callback, &s, &error);
    if (!ok) {
        ofLogError("ofRtAudioSoundStream") << "setup(): " << error;
        s.app = nullptr;
        return false;
    }
    s.running = true;
    return true;
}

bool ofSoundStreamSetup(int nOutputChannels, int nInputChannels, int sampleRate, int bufferSize, int nBuffers) {
    // Uses the running app, which is nullptr before the app core runs one; callbacks then stay
    // silent.
    return ofSoundStreamSetup(nOutputChannels, nInputChannels, ofSoundRunningApp(), sampleRate, bufferSize, nBuffers);
}

// Resumes only if a device is open, so Start after a failed setup stays stopped.
void ofSoundStreamStart() { state().running = state().device.isOpen(); }
void ofSoundStreamStop() { state().running = false; }

void ofSoundStreamClose() {
    StreamState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.running = false;
    s.device.close();
    s.app = nullptr;
}

bool ofSoundStreamIsOpen() { return state().device.isOpen(); }
