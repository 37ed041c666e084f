#include "decoder.h"

#include <sndfile.h>

#include <algorithm>

namespace soundlib {
namespace detail {

namespace {
constexpr size_t kChunkFrames = 16384;

// Copies the first outChannels of each frame.
void keepChannels(const float* in, int inChannels, float* out, int outChannels, size_t frames) {
    if (inChannels == outChannels) {
        std::copy(in, in + frames * static_cast<size_t>(inChannels), out);
        return;
    }
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < outChannels; ++c) out[f * outChannels + c] = in[f * inChannels + c];
}
}  // namespace

bool decodeWhole(const std::string& path, std::vector<float>* samples, int* outChannels, int* sampleRate,
                 std::string* error) {
    StreamReader reader;
    if (!reader.open(path, error)) return false;
    const int oc = reader.outChannels();
    // read straight into the vector: sized from the header, grown when the header was short
    size_t filled = 0;
    size_t capacity = reader.info().frames > 0 ? static_cast<size_t>(reader.info().frames) + kChunkFrames : kChunkFrames * 4;
    samples->assign(capacity * oc, 0.0f);
    for (;;) {
        if (capacity - filled < kChunkFrames) {
            capacity *= 2;
            samples->resize(capacity * oc);
        }
        size_t n = reader.read(samples->data() + filled * oc, kChunkFrames);
        if (n == 0) break;
        filled += n;
    }
    samples->resize(filled * oc);
    if (samples->capacity() > samples->size() + samples->size() / 8) samples->shrink_to_fit();
    if (samples->empty()) {
        if (error) *error = "no audio frames decoded";
        return false;
    }
    *outChannels = oc;
    *sampleRate = reader.info().sampleRate;
    return true;
}

StreamReader::~StreamReader() {
    if (file_) sf_close(file_);
}

bool StreamReader::open(const std::string& path, std::string* error) {
    SF_INFO sfinfo{};
    file_ = sf_open(path.c_str(), SFM_READ, &sfinfo);
    if (!file_) {
        if (error) *error = sf_strerror(nullptr);
        return false;
    }
    if (sfinfo.channels < 1 || sfinfo.samplerate < 1) {
        if (error) *error = "no audio channels";
        sf_close(file_);
        file_ = nullptr;
        return false;
    }
    info_.sampleRate = sfinfo.samplerate;
    info_.channels = sfinfo.channels;
    info_.frames = sfinfo.frames;
    outChannels_ = std::min(sfinfo.channels, 2);
    return true;
}

size_t StreamReader::read(float* out, size_t frames) {
    if (!file_) return 0;
    if (info_.channels == outChannels_) return static_cast<size_t>(sf_readf_float(file_, out, static_cast<sf_count_t>(frames)));
    scratch_.resize(frames * static_cast<size_t>(info_.channels));
    sf_count_t n = sf_readf_float(file_, scratch_.data(), static_cast<sf_count_t>(frames));
    if (n <= 0) return 0;
    keepChannels(scratch_.data(), info_.channels, out, outChannels_, static_cast<size_t>(n));
    return static_cast<size_t>(n);
}

bool StreamReader::seek(int64_t frame) {
    if (!file_) return false;
    return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace detail
}  // namespace soundlib
