#pragma once
// Two small readers, a whole-file decode and a forward stream reader, over libmpg123 for MPEG audio
// (its own notes switched off: a file it cannot decode is the caller's one error) and libsndfile for
// everything else. Only a regular file is opened.
#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;
typedef struct mpg123_handle_struct mpg123_handle;

namespace soundlib {
namespace detail {

struct FileInfo {
    int sampleRate = 0;
    int channels = 0;       // as stored (before keeping the first two)
    int64_t frames = 0;     // as the header says
};

// Decodes the whole file into interleaved float with outChannels = min(channels, 2).
// False when the file cannot be opened or decodes to nothing.
bool decodeWhole(const std::string& path, std::vector<float>* samples, int* outChannels, int* sampleRate,
                 std::string* error);

// A reader for streamed sounds; opened on the caller's thread, read on the mixer's.
class StreamReader {
public:
    StreamReader() = default;
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    bool open(const std::string& path, std::string* error);
    const FileInfo& info() const { return info_; }
    int outChannels() const { return outChannels_; }
    // Reads up to frames frames (outChannels interleaved); answers the count, 0 at the end.
    size_t read(float* out, size_t frames);
    bool seek(int64_t frame);

private:
    void close();
    bool openMpeg(std::string* error);
    bool openSndfile(std::string* error);
    size_t readFrames(float* out, size_t frames);  // in the file's own channels

    int fd_ = -1;
    SNDFILE* file_ = nullptr;
    mpg123_handle* mpeg_ = nullptr;
    FileInfo info_;
    int outChannels_ = 0;
    std::vector<float> scratch_;
};

}  // namespace detail
}  // namespace soundlib
