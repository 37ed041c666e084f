#pragma once
// Small sound files written with libsndfile for the tests.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

inline std::string tempDir() {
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
    if (!f) return "";
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = fn(i, c);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
}

inline std::string writeBytes(const std::string& name, const std::string& bytes) {
    std::string path = tempDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace soundtest
