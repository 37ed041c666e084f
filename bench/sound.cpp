// Sound benchmark (prints figures, is not a test):
//  1. decoding a three-minute MP3 whole into memory with soundlib, against decoding the same file
//     with libsndfile's own command-line tool (sndfile-convert to WAV);
//  2. the mixer's cost per second of audio with 32 channels playing (offline render).
// Usage: bench_sound [file.mp3]   (without a file, a 3-minute MP3 is synthesised with sox + lame)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "soundlib/soundlib.h"

namespace {
// Seconds on the monotonic clock as a double; only differences between two calls are used, so the
// epoch does not matter.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs through the shell, so a tool's timing includes starting a shell and the tool's process. 0
// from std::system means the command succeeded.
int run(const std::string& cmd) { return std::system(cmd.c_str()); }

// Takes the vector by value so sorting leaves the caller's figures as they are. An even count
// answers the upper middle one: 3 figures give index 1, 5 give index 2.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    char dirTemplate[] = "/tmp/bench-sound-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, giving a fresh directory for the synthesised MP3 and
    // the tool's WAV, which is removed at the end.
    std::string dir = mkdtemp(dirTemplate);
    std::string mp3 = argc > 1 ? argv[1] : dir + "/three-minutes.mp3";
    if (argc <= 1) {
        std::printf("making a 3-minute stereo 44.1 kHz MP3 (128 kbps)...\n");
        // 180 s of two summed sines, one sweeping 220 to 880 Hz, at 0.4 volume, then encoded by
        // lame. The && skips lame when sox fails, so either failure gives a nonzero status.
        std::string cmd = "sox -n -r 44100 -c 2 " + dir + "/t.wav synth 180 sine 220-880 sine 330 vol 0.4 && "
                          "lame --quiet -b 128 " + dir + "/t.wav " + mp3;
        if (run(cmd) != 0) {
            std::fprintf(stderr, "sox/lame failed\n");
            return 1;
        }
    }
    soundlib::System system;
    soundlib::Settings settings;
    settings.output = soundlib::Output::Offline;
    // Offline: no device or thread mixes, so the channels below advance only through render().
    system.init(settings);

    const int runs = 5;
    std::vector<double> lib, tool;
    soundlib::SoundPtr sound;
    for (int i = 0; i < runs; ++i) {
        double t = now();
        // With stream false the whole file is decoded each run. The out pointer is overwritten, so
        // the last run's sound is the one measured and mixed below.
        soundlib::Result r = system.createSound(mp3, false, &sound);
        lib.push_back(now() - t);
        if (r != soundlib::Result::Ok) {
            std::fprintf(stderr, "cannot decode %s\n", mp3.c_str());
            return 1;
        }
        // The tool also writes a 16-bit WAV to disk, so its figure includes that file write and
        // the process start.
        std::string cmd = "sndfile-convert -pcm16 " + mp3 + " " + dir + "/out.wav";
        t = now();
        if (run(cmd) != 0) {
            std::fprintf(stderr, "sndfile-convert failed (install sndfile-programs)\n");
            return 1;
        }
        tool.push_back(now() - t);
    }
    // The length comes from the decoded sound itself: 7938000 frames / 44100 Hz = 180 s.
    double seconds = static_cast<double>(sound->lengthFrames()) / sound->sampleRate();
    std::printf("decode %.1f s of audio (%d ch, %d Hz), median of %d:\n", seconds, sound->channels(),
                sound->sampleRate(), runs);
    std::printf("  soundlib createSound (into memory): %7.1f ms  (%.0fx real time)\n", median(lib) * 1e3,
                seconds / median(lib));
    std::printf("  sndfile-convert to 16-bit WAV:      %7.1f ms  (%.0fx real time)\n", median(tool) * 1e3,
                seconds / median(tool));
    // Decoded samples are one float per channel per frame: 180 s × 44100 × 2 × 4 bytes ≈ 63.5 MB.
    std::printf("  memory held by the decoded sound:   %7.1f MB\n",
                sound->lengthFrames() * sound->channels() * sizeof(float) / 1e6);

    // Mixing: 32 channels of the decoded sound, each at its own speed and pan, looping.
    std::vector<soundlib::Channel> channels(32);
    for (int i = 0; i < 32; ++i) {
        system.playSound(sound, false, &channels[static_cast<size_t>(i)]);
        channels[static_cast<size_t>(i)].setLoop(true);
        // Speeds run from 0.5 (i = 0) to 0.96875 (i = 31) of the sound's own rate, and pans from
        // -1 through 0 (i = 16) to 0.9375. Volume 1/32 keeps the sum of 32 full-scale channels
        // within full scale.
        channels[static_cast<size_t>(i)].setFrequency(sound->sampleRate() * (0.5f + i / 32.0f));
        channels[static_cast<size_t>(i)].setPan(-1.f + i / 16.0f);
        channels[static_cast<size_t>(i)].setVolume(1.0f / 32);
    }
    const size_t block = 512;
    const int rate = system.sampleRate();
    const int audioSeconds = 20;
    std::vector<float> out(block * 2);
    std::vector<double> perSecond;
    for (int rep = 0; rep < 3; ++rep) {
        double t = now();
        // Whole blocks are rendered until at least 20 s of frames: at 44100 Hz that is 1723
        // blocks, 882176 frames, slightly over 20 s, yet the time is divided by 20.
        for (size_t done = 0; done < static_cast<size_t>(rate) * audioSeconds; done += block) system.render(out.data(), block);
        perSecond.push_back((now() - t) / audioSeconds);
    }
    std::printf("mixing with %d channels playing (blocks of %zu frames, stereo float out):\n", system.channelsPlaying(),
                block);
    // Seconds of work per second of audio, times 100, is the share of one core: 2 ms per second of
    // audio is 0.2 %.
    std::printf("  cost per second of audio: %.2f ms  (%.2f%% of one core)\n", median(perSecond) * 1e3,
                median(perSecond) * 100);

    // The same with streamed sounds (read from the file while playing).
    soundlib::SoundPtr stream;
    system.createSound(mp3, true, &stream);
    // Ends the 32 looping plays, making their handles stale, before the same handle objects
    // receive plays of the streamed sound.
    system.stopAll();
    for (int i = 0; i < 32; ++i) {
        system.playSound(stream, false, &channels[static_cast<size_t>(i)]);
        channels[static_cast<size_t>(i)].setVolume(1.0f / 32);
    }
    double t = now();
    // Five seconds rendered once rather than a median; the time is divided by 5 to give ms per
    // second of audio.
    for (size_t done = 0; done < static_cast<size_t>(rate) * 5; done += block) system.render(out.data(), block);
    std::printf("  32 streamed channels (decoding in the mixer): %.2f ms per second of audio\n", (now() - t) / 5 * 1e3);
    system.close();
    run("rm -rf " + dir);
    return 0;
}
