/*
 * Test fixtures that create scratch sound files and byte files, and run a throwaway PulseAudio
 * server. Every file lands in one per-process temporary directory that tempDir makes on first use.
 * writeSound fills a buffer from a callback and writes it with libsndfile; writeBytes writes raw
 * bytes. PulseServer points this process's PulseAudio environment variables at a private runtime
 * folder, forks the server and waits for its socket. pulseServer keeps one instance per process,
 * so every test that calls it shares the same server.
 */
#pragma once
// Small sound files written with libsndfile for the tests.
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

inline std::string tempDir() {
    // The function-local static runs mkdtemp once, on the first call, and every later call returns
    // the same path. If mkdtemp fails, plain "/tmp" is used instead.
    static std::string dir = [] {
        char templ[] = "/tmp/soundlib-test-XXXXXX";
        const char* d = mkdtemp(templ);
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

// Writes frames of channels interleaved samples made by fn(frame, channel). format: SF_FORMAT_* major|minor.
inline std::string writeSound(const std::string& name, int frames, int channels, int rate,
                              const std::function<float(int, int)>& fn, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    std::string path = tempDir() + "/" + name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // If libsndfile cannot open the file for writing, the empty string is returned instead of a
    // path and no samples are produced.
    if (!f) return "";
    // Samples are interleaved, so frame i, channel c sits at i*channels+c; for example, frame 2 of
    // a stereo file fills indices 4 and 5. The size_t casts keep frames*channels out of int
    // arithmetic.
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = fn(i, c);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
}

// The path is returned even when fopen fails; in that case no file exists at it.
inline std::string writeBytes(const std::string& name, const std::string& bytes) {
    std::string path = tempDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// A private PulseAudio server with a null sink, which this process's clients reach through the
// environment. pause() stops the server process: a server that takes connections and answers nothing.
class PulseServer {
public:
    PulseServer() {
        // The environment is changed before forking, so the child server and every later
        // PulseAudio client in this process use the same private runtime folder.
        std::string dir = tempDir() + "/pulse", runtime = dir + "/runtime";
        mkdir(dir.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("HOME", dir.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("PULSE_STATE_PATH", (dir + "/state").c_str(), 1);
        // PULSE_SERVER is cleared so the child starts with no outside server named; after the fork
        // it is set to the new socket for this process's clients.
        unsetenv("PULSE_SERVER");
        pid_ = fork();
        // In the child, output is silenced and the process is replaced by the server. _exit(127)
        // runs only if exec fails, and _exit skips the copied parent's static destructors and
        // atexit handlers.
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--load=module-null-sink sink_name=soundtest rate=44100 channels=2",
                   "--load=module-native-protocol-unix", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string socket = runtime + "/native";
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        // Polls every 20 ms, for up to 20 s, until the native socket file appears. A child that
        // has already exited (for example with 127) is reaped, which sets pid_ to -1 and ends the
        // loop with up_ still false.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid_ > 0 && !up_ && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            up_ = access(socket.c_str(), F_OK) == 0;
            if (!up_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~PulseServer() {
        if (getpid() != owner_ || pid_ <= 0) return;  // a forked test child leaves the server alone
        // A stopped process would leave SIGTERM pending, so it is continued first; otherwise
        // waitpid could wait forever on a server left paused.
        resume();
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool up() const { return up_; }
    // SIGSTOP cannot be caught, so the server keeps its socket open but handles nothing until
    // resume sends SIGCONT.
    void pause() { kill(pid_, SIGSTOP); }
    void resume() { kill(pid_, SIGCONT); }

private:
    // Records the constructing process, which lets the destructor tell the owner apart from forked
    // children that inherit this object.
    pid_t owner_ = getpid();
    pid_t pid_ = -1;
    bool up_ = false;
};

// Built on the first call and destroyed at normal process exit, which terminates the server.
inline PulseServer& pulseServer() {
    static PulseServer server;
    return server;
}

}  // namespace soundtest
