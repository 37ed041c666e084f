#include "decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace soundlib {
namespace detail {

namespace {
constexpr size_t kChunkFrames = 16384;

// A FIFO or a device could block the open or never end; a directory is no sound either. They are
// refused before anything opens them, and the open cannot wait on a FIFO put in the file's place.
int openRegularFile(const std::string& path, std::string* error) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    int fd = S_ISREG(status.st_mode) ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
    if (fd >= 0) close(fd);
    if (error) *error = "not a regular file";
    return -1;
}

// MPEG audio starts with an ID3v2 tag or a frame sync; everything else goes to libsndfile.
bool looksLikeMpeg(int fd) {
    unsigned char head[3] = {};
    ssize_t n = pread(fd, head, sizeof head, 0);
    if (n == 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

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

StreamReader::~StreamReader() { close(); }

void StreamReader::close() {
    if (mpeg_) {
        mpg123_close(mpeg_);
        mpg123_delete(mpeg_);
        mpeg_ = nullptr;
    }
    if (file_) sf_close(file_);
    file_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool StreamReader::open(const std::string& path, std::string* error) {
    close();
    fd_ = openRegularFile(path, error);
    if (fd_ < 0) return false;
    if (!(looksLikeMpeg(fd_) ? openMpeg(error) : openSndfile(error))) {
        close();
        return false;
    }
    if (info_.channels < 1 || info_.sampleRate < 1) {
        if (error) *error = "no audio channels";
        close();
        return false;
    }
    outChannels_ = std::min(info_.channels, 2);
    return true;
}

bool StreamReader::openMpeg(std::string* error) {
    int status = MPG123_OK;
    mpeg_ = mpg123_new(nullptr, &status);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Quiet: libmpg123 writes notes on bad headers and tags to stderr by default.
    bool ok = mpeg_ && mpg123_param(mpeg_, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
              mpg123_format_none(mpeg_) == MPG123_OK &&
              mpg123_format2(mpeg_, 0, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK &&
              mpg123_open_fd(mpeg_, fd_) == MPG123_OK && mpg123_getformat(mpeg_, &rate, &channels, &encoding) == MPG123_OK;
    if (!ok) {
        if (error) *error = mpeg_ ? mpg123_strerror(mpeg_) : mpg123_plain_strerror(status);
        return false;
    }
    // The first frame's format holds for the whole file.
    mpg123_format_none(mpeg_);
    mpg123_format(mpeg_, rate, channels, MPG123_ENC_FLOAT_32);
    off_t frames = mpg123_length(mpeg_);
    info_.sampleRate = static_cast<int>(rate);
    info_.channels = channels;
    info_.frames = frames > 0 ? static_cast<int64_t>(frames) : 0;
    return true;
}

bool StreamReader::openSndfile(std::string* error) {
    SF_INFO sfinfo{};
    file_ = sf_open_fd(fd_, SFM_READ, &sfinfo, SF_FALSE);
    if (!file_) {
        if (error) *error = sf_strerror(nullptr);
        return false;
    }
    info_.sampleRate = sfinfo.samplerate;
    info_.channels = sfinfo.channels;
    info_.frames = sfinfo.frames;
    return true;
}

size_t StreamReader::readFrames(float* out, size_t frames) {
    if (file_) return static_cast<size_t>(std::max<sf_count_t>(sf_readf_float(file_, out, static_cast<sf_count_t>(frames)), 0));
    if (!mpeg_) return 0;
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(info_.channels);
    size_t filled = 0;
    while (filled < frames) {
        size_t done = 0;
        int status = mpg123_read(mpeg_, out + filled * static_cast<size_t>(info_.channels), (frames - filled) * frameBytes, &done);
        filled += done / frameBytes;
        if (status != MPG123_OK || done == 0) break;  // the end, or a fault that ends the sound there
    }
    return filled;
}

size_t StreamReader::read(float* out, size_t frames) {
    if (info_.channels == outChannels_) return readFrames(out, frames);
    scratch_.resize(frames * static_cast<size_t>(info_.channels));
    size_t n = readFrames(scratch_.data(), frames);
    keepChannels(scratch_.data(), info_.channels, out, outChannels_, n);
    return n;
}

bool StreamReader::seek(int64_t frame) {
    if (file_) return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
    return mpeg_ && mpg123_seek(mpeg_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

}  // namespace detail
}  // namespace soundlib
