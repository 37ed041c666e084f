// The mixer rendered offline into a buffer: levels, pan, speed, looping, position, channels.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "sound_fixtures.h"
#include "soundlib/soundlib.h"

using soundlib::Channel;
using soundlib::Result;
using soundlib::SoundPtr;
using soundlib::System;

namespace {
// The rate of the system and of every file written here, so a new channel's frequency equals the
// sound's own rate and it plays at speed 1.
constexpr int kRate = 44100;

// Offline output mixes only when render() is called on the test thread, so positions move exactly
// by the frames rendered. The three 1000-frame files are a mono constant 0.5, a mono ramp whose
// frame i holds i / 1000 so an output value reveals the source frame read, and a stereo file with
// 0.25 on the left and -0.5 on the right.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundlib::Settings s;
        s.output = soundlib::Output::Offline;
        s.sampleRate = kRate;
        ASSERT_EQ(system.init(s), Result::Ok);
        dcPath = soundtest::writeSound("dc.wav", 1000, 1, kRate, [](int, int) { return 0.5f; });
        rampPath = soundtest::writeSound("ramp.wav", 1000, 1, kRate, [](int i, int) { return i / 1000.0f; });
        stereoPath = soundtest::writeSound("stereo.wav", 1000, 2, kRate, [](int, int c) { return c == 0 ? 0.25f : -0.5f; });
    }
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value; on failure
    // the test goes on with an empty pointer.
    SoundPtr load(const std::string& path, bool stream = false) {
        SoundPtr s;
        EXPECT_EQ(system.createSound(path, stream, &s), Result::Ok) << path;
        return s;
    }
    // Output is interleaved stereo, two floats a frame. Filling with 99 first shows any sample the
    // mixer leaves unwritten; silence must be written as 0.
    std::vector<float> render(size_t frames) {
        std::vector<float> out(frames * 2, 99.f);
        system.render(out.data(), frames);
        return out;
    }
    System system;
    std::string dcPath, rampPath, stereoPath;
};
}  // namespace

TEST_F(MixerTest, ANewPlayIsCentredAtFullVolumeFromTheBeginning) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    ASSERT_EQ(system.playSound(ramp, false, &ch), Result::Ok);
    EXPECT_EQ(ch.getVolume(), 1.f);
    EXPECT_EQ(ch.getPan(), 0.f);
    EXPECT_EQ(ch.getFrequency(), static_cast<float>(kRate));
    EXPECT_FALSE(ch.getLoop());
    EXPECT_EQ(ch.getPosition(), 0u);
    auto out = render(10);
    for (int i = 0; i < 10; ++i) {
        // A centred mono play puts the same full sample on both sides: frame 3 gives 0.003 left
        // and right.
        EXPECT_FLOAT_EQ(out[2 * i], i / 1000.f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], i / 1000.f);
    }
    EXPECT_EQ(ch.getPosition(), 10u);
}

TEST_F(MixerTest, SilenceWithNothingPlaying) {
    auto out = render(64);
    for (float v : out) EXPECT_EQ(v, 0.f);
}

// Pan keeps the near side at full level and scales the far side by 1 - |pan|: pan 0.5 on the
// constant 0.5 gives 0.25 left and 0.5 right, pan -1 gives 0.5 and 0. Values beyond ±1 read back
// clamped.
TEST_F(MixerTest, PanIsABalanceClampedToMinusOneOne) {
    SoundPtr dc = load(dcPath);
    Channel ch;
    system.playSound(dc, false, &ch);
    ch.setPan(-1.f);
    auto out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.f);
    ch.setPan(0.5f);
    out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    ch.setPan(7.f);
    EXPECT_EQ(ch.getPan(), 1.f);
    out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    ch.setPan(-3.f);
    EXPECT_EQ(ch.getPan(), -1.f);
}

TEST_F(MixerTest, StereoSoundsKeepTheirSides) {
    SoundPtr st = load(stereoPath);
    EXPECT_EQ(st->channels(), 2);
    Channel ch;
    system.playSound(st, false, &ch);
    auto out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

// Volume multiplies and plays add: 0.5 × 0.5 = 0.25, another full play adds 0.5 for 0.75, a third
// makes 1.25, clipped to 1. A negative volume reads back as 0.
TEST_F(MixerTest, VolumeScalesAndChannelsSumThenClip) {
    SoundPtr dc = load(dcPath);
    Channel a, b, c;
    system.playSound(dc, false, &a);
    a.setVolume(0.5f);
    auto out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    system.playSound(dc, false, &b);
    out = render(4);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    system.playSound(dc, false, &c);
    out = render(4);
    EXPECT_FLOAT_EQ(out[0], 1.f);  // 1.25 clipped
    a.setVolume(-1.f);
    EXPECT_EQ(a.getVolume(), 0.f);
}

// Speed is frequency / kRate. At 2 × kRate output frame i reads source frame 2i, so 500 output
// frames use up the 1000-frame sound and the play ends. At 0.5 × kRate output frame 1 falls on
// source frame 0.5, between 0 and 0.001, giving 0.0005; after 5 frames the read point is 2.5,
// reported as 2.
TEST_F(MixerTest, SpeedIsTheChannelFrequencyOverTheSoundsOwn) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    system.playSound(ramp, false, &ch);
    ch.setFrequency(2.f * kRate);
    auto out = render(10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], (2 * i) / 1000.f, 1e-6);
    render(490);  // 500 frames at double speed = the 1000-frame sound
    EXPECT_FALSE(ch.isPlaying());

    system.playSound(ramp, false, &ch);
    ch.setFrequency(0.5f * kRate);
    out = render(5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[2 * i], (0.5f * i) / 1000.f, 1e-6);  // interpolated
    EXPECT_EQ(ch.getPosition(), 2u);
}

// The last source frame, 999, is the last output; from output 1000 on the mixer writes zeros,
// frees the channel, and the old handle gets InvalidHandle.
TEST_F(MixerTest, WithoutLoopingAPlayEndsAndItsHandleGoesStale) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    system.playSound(ramp, false, &ch);
    auto out = render(1200);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
    EXPECT_EQ(out[2 * 1000], 0.f);
    EXPECT_EQ(out[2 * 1199], 0.f);
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_EQ(ch.setVolume(0.3f), Result::InvalidHandle);
    EXPECT_EQ(system.channelsPlaying(), 0);
}

// Output frame 1000 wraps to source frame 0; after 2500 frames the position is 2500 mod 1000 =
// 500. With looping off, 600 more frames pass the end 500 frames later.
TEST_F(MixerTest, LoopingWrapsToTheBeginning) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    system.playSound(ramp, false, &ch);
    ch.setLoop(true);
    auto out = render(2500);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.f);
    EXPECT_FLOAT_EQ(out[2 * 1001], 0.001f);
    EXPECT_FLOAT_EQ(out[2 * 2499], 0.499f);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_EQ(ch.getPosition(), 500u);
    ch.setLoop(false);
    render(600);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(MixerTest, PositionSetsWhereTheNextFrameComesFrom) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    system.playSound(ramp, false, &ch);
    // Output frame 2 then reads source frame 502, and three rendered frames leave the position at
    // 503.
    ch.setPosition(500);
    auto out = render(3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 0.502f);
    EXPECT_EQ(ch.getPosition(), 503u);
    // 10 ms at 44100 frames per second is 441 frames.
    ch.setPositionMs(10);  // 441 frames
    EXPECT_EQ(ch.getPosition(), 441u);
    EXPECT_EQ(ch.getPositionMs(), 10u);
    ch.setPosition(5000);  // past the end: the play ends at the next block
    render(1);
    EXPECT_FALSE(ch.isPlaying());
}

// 2^53 is the largest count up to which a double holds every integer, and the test asks that a
// position never read back above it. Each far position must give silence and end the play within
// one block, for decoded and streamed sounds alike; huge frequencies must read back at most 1e9
// and end the play. With looping, even 2^63 must wrap to a position inside the 1000 frames.
TEST_F(MixerTest, PositionsAndSpeedsPastAnyFileEndThePlay) {
    const uint64_t far[] = {5000, uint64_t(1) << 53, (uint64_t(1) << 53) + 1, uint64_t(1) << 63,
                            std::numeric_limits<uint64_t>::max()};
    const float fast[] = {1e25f, std::numeric_limits<float>::max()};
    for (bool stream : {false, true}) {
        SoundPtr ramp = load(rampPath, stream);
        for (uint64_t pos : far) {
            Channel ch;
            system.playSound(ramp, false, &ch);
            ch.setPosition(pos);
            EXPECT_LE(ch.getPosition(), uint64_t(1) << 53);
            auto out = render(4);
            EXPECT_EQ(out[0], 0.f) << "stream " << stream << " at " << pos;
            EXPECT_FALSE(ch.isPlaying()) << "stream " << stream << " at " << pos;
        }
        for (float hz : fast) {
            Channel ch;
            system.playSound(ramp, false, &ch);
            ch.setFrequency(hz);
            EXPECT_LE(ch.getFrequency(), 1e9f);
            render(4);
            EXPECT_FALSE(ch.isPlaying()) << "stream " << stream << " at " << hz << " Hz";
        }
        Channel ch;  // looping wraps from there
        system.playSound(ramp, false, &ch);
        ch.setLoop(true);
        ch.setPosition(uint64_t(1) << 63);
        render(1);
        EXPECT_TRUE(ch.isPlaying()) << "stream " << stream;
        EXPECT_LT(ch.getPosition(), 1000u) << "stream " << stream;
        ch.stop();
    }
}

// NaN and both infinities set volume, pan and frequency to 0 each, and a play at frequency 0 is
// still playing after a render.
TEST_F(MixerTest, NonFiniteSettingsAreNeutral) {
    SoundPtr dc = load(dcPath);
    Channel ch;
    system.playSound(dc, false, &ch);
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float x : bad) {
        ch.setVolume(x);
        ch.setPan(x);
        ch.setFrequency(x);
        EXPECT_EQ(ch.getVolume(), 0.f) << x;
        EXPECT_EQ(ch.getPan(), 0.f) << x;
        EXPECT_EQ(ch.getFrequency(), 0.f) << x;
        render(4);
        EXPECT_TRUE(ch.isPlaying()) << x;
    }
}

// A paused play renders silence, keeps position 0 and still counts as playing; once resumed,
// output frame 1 reads source frame 1.
TEST_F(MixerTest, PausedChannelsHoldTheirPlace) {
    SoundPtr ramp = load(rampPath);
    Channel ch;
    system.playSound(ramp, true, &ch);
    EXPECT_TRUE(ch.getPaused());
    auto out = render(50);
    EXPECT_EQ(out[0], 0.f);
    EXPECT_EQ(ch.getPosition(), 0u);
    EXPECT_TRUE(ch.isPlaying());
    ch.setPaused(false);
    out = render(2);
    EXPECT_FLOAT_EQ(out[2], 0.001f);
}

TEST_F(MixerTest, StopFreesTheChannelAndSilencesIt) {
    SoundPtr dc = load(dcPath);
    Channel ch;
    system.playSound(dc, false, &ch);
    // stop frees the slot at once: the handle is invalid, a second stop is refused, and the next
    // render is silent.
    EXPECT_EQ(ch.stop(), Result::Ok);
    EXPECT_FALSE(ch.isValid());
    EXPECT_EQ(ch.stop(), Result::InvalidHandle);
    auto out = render(4);
    EXPECT_EQ(out[0], 0.f);
}

// With all 32 slots busy a new play takes the oldest play's slot. Restarting chans[0] makes
// chans[1] the oldest, so extra gets that index while chans[1] reads invalid: a handle holds more
// than its index. Output: 31 plays at 0.01 × 0.5 = 0.005 each plus extra at 0.5 gives 0.655.
TEST_F(MixerTest, ThirtyThreeOnThirtyTwoChannelsTakesTheOldestPlay) {
    EXPECT_EQ(system.numChannels(), 32);
    SoundPtr dc = load(dcPath);
    std::vector<Channel> chans(32);
    for (auto& c : chans) {
        ASSERT_EQ(system.playSound(dc, false, &c), Result::Ok);
        c.setVolume(0.01f);
    }
    EXPECT_EQ(system.channelsPlaying(), 32);
    // the second play is oldest once the first has been restarted
    chans[0].stop();
    system.playSound(dc, false, &chans[0]);
    chans[0].setVolume(0.01f);
    EXPECT_EQ(chans[0].index(), 0);
    Channel extra;
    ASSERT_EQ(system.playSound(dc, false, &extra), Result::Ok);
    EXPECT_TRUE(extra.isPlaying());
    EXPECT_EQ(extra.index(), chans[1].index());
    EXPECT_FALSE(chans[1].isValid());
    EXPECT_EQ(chans[1].setVolume(1.f), Result::InvalidHandle);
    EXPECT_EQ(system.channelsPlaying(), 32);
    for (int i = 2; i < 32; ++i) EXPECT_TRUE(chans[static_cast<size_t>(i)].isValid());
    // the extra play is the only one at full volume: 31 * 0.005 + 0.5
    auto out = render(1);
    EXPECT_NEAR(out[0], 0.5f + 31 * 0.005f, 1e-5);
}

// Streamed and decoded forms of one file must render the same within 1e-6. 2600 frames cover the
// whole sound even at speed 0.75, about 1334 frames; from 700 with looping the wraps fall at
// output frames 300, 1300 and 2300. renderAlone stops its channel so each render holds one play.
TEST_F(MixerTest, StreamedAndDecodedSoundsRenderTheSame) {
    SoundPtr whole = load(rampPath, false);
    SoundPtr stream = load(rampPath, true);
    EXPECT_FALSE(whole->isStream());
    EXPECT_TRUE(stream->isStream());
    EXPECT_EQ(stream->lengthFrames(), 1000u);
    EXPECT_EQ(whole->lengthFrames(), 1000u);
    auto renderAlone = [&](const SoundPtr& s, float freq, bool loop, uint64_t pos) {
        Channel ch;
        system.playSound(s, false, &ch);
        ch.setFrequency(freq);
        ch.setLoop(loop);
        if (pos) ch.setPosition(pos);
        auto out = render(2600);
        ch.stop();
        return out;
    };
    for (float freq : {1.f * kRate, 1.5f * kRate, 0.75f * kRate}) {
        auto a = renderAlone(whole, freq, false, 0);
        auto b = renderAlone(stream, freq, false, 0);
        for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << "freq " << freq << " at " << i;
    }
    auto a = renderAlone(whole, kRate, true, 700);
    auto b = renderAlone(stream, kRate, true, 700);
    for (size_t i = 0; i < a.size(); ++i) {
        // at the loop seam the decoded sound interpolates towards frame 0; at speed 1 there is no seam
        ASSERT_NEAR(a[i], b[i], 1e-6) << "looping at " << i;
    }
}

// The stream, loaded when the file held 0.1, plays the 0.2 written before its play; the decoded
// load, taken when the file held 0.2, still plays 0.2 after the file is rewritten with 0.3.
TEST_F(MixerTest, AStreamIsReadWhilePlayingNotAtLoad) {
    // a streamed sound keeps no samples: a file changed after load is what plays
    std::string path = soundtest::writeSound("changing.wav", 1000, 1, kRate, [](int, int) { return 0.1f; });
    SoundPtr stream = load(path, true);
    soundtest::writeSound("changing.wav", 1000, 1, kRate, [](int, int) { return 0.2f; });
    Channel ch;
    system.playSound(stream, false, &ch);
    auto out = render(2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    SoundPtr whole = load(path, false);
    soundtest::writeSound("changing.wav", 1000, 1, kRate, [](int, int) { return 0.3f; });
    ch.stop();
    system.playSound(whole, false, &ch);
    out = render(2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
}

namespace {
// Holds the first read() of one file, armed by the test, until the test lets it go.
class HeldRead {
public:
    // Records device and inode, so a read of that file is caught through any descriptor, the
    // mixer's own included. Arming resets entered_ and released_.
    void arm(const std::string& path) {
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        std::lock_guard<std::mutex> lock(mutex_);
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        entered_ = released_ = false;
        armed_ = true;
    }
    // Called by every read() of this process.
    void maybeHold(int fd) {
        // armed_ is atomic and tested without the lock first, so the many unrelated reads of the
        // process skip fstat and the mutex; it is tested again under the lock because another read
        // may have taken the hold meanwhile.
        if (!armed_) return;
        struct stat st;
        if (fstat(fd, &st) != 0) return;
        std::unique_lock<std::mutex> lock(mutex_);
        if (!armed_ || st.st_dev != dev_ || st.st_ino != ino_) return;
        // Disarming before waiting means only the first matching read is held; later reads go
        // straight through.
        armed_ = false;
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
    }
    // Bounded at ten seconds; false means no matching read came.
    bool waitEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_; });
    }
    // Also disarms, so if no read was caught a later read of the file cannot be held with nobody
    // left to release it.
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> armed_{false};
    // entered_ and released_ are read and written only under mutex_.
    bool entered_ = false;
    bool released_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};
HeldRead heldRead;
}  // namespace

// libsndfile reads a WAV through its descriptor with read(); this one comes first for the whole binary.
extern "C" ssize_t read(int fd, void* buf, size_t count) {
    // RTLD_NEXT finds the next read after this one in lookup order, the library's own; the
    // function-local static resolves it once, and its initialisation is thread-safe.
    static auto real = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    heldRead.maybeHold(fd);
    return real(fd, buf, count);
}

TEST_F(MixerTest, AReadThatWaitsOnTheFileHoldsUpNoChannelCall) {
    // The mixer's read of a streamed file is held: a channel call on another thread must still return.
    std::string wav = soundtest::writeSound("held.wav", 8000, 1, kRate, [](int, int) { return 0.25f; });
    SoundPtr stream = load(wav, true);
    ASSERT_TRUE(stream);
    Channel ch;
    ASSERT_EQ(system.playSound(stream, false, &ch), Result::Ok);

    // The 8000-frame file cannot be fully read at load or play, so rendering 4096 frames must read
    // it again, and that read is held.
    heldRead.arm(wav);  // after the load's and the play's own reads: the next one is the mixer's
    std::thread rendering([&] { render(4096); });
    // Every wait below is bounded, and the read is let go before anything is joined.
    bool entered = heldRead.waitEntered();
    EXPECT_TRUE(entered) << "the mixer never read the file";
    // setVolume runs on its own thread while the render thread is blocked inside the read; it must
    // finish within ten seconds, so channel calls do not wait on whatever the mixer holds while
    // reading.
    std::future<Result> call = std::async(std::launch::async, [&] { return ch.setVolume(0.5f); });
    EXPECT_TRUE(call.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        << "a channel call waited for the mixer's read";
    heldRead.release();
    rendering.join();
    EXPECT_EQ(call.get(), Result::Ok);
    // The volume set during the held read applies: 0.25 × 0.5 = 0.125.
    EXPECT_FLOAT_EQ(render(1)[0], 0.125f);  // the play went on, at the new volume
}

// A missing, a junk and an empty file each give FileError, and a failed load leaves the pointer
// empty.
TEST_F(MixerTest, FilesThatCannotBeReadFailToLoad) {
    SoundPtr s;
    EXPECT_EQ(system.createSound(soundtest::tempDir() + "/missing.mp3", false, &s), Result::FileError);
    EXPECT_FALSE(s);
    std::string junk = soundtest::writeBytes("junk.mp3", std::string(4096, 'x'));
    EXPECT_EQ(system.createSound(junk, false, &s), Result::FileError);
    EXPECT_EQ(system.createSound(junk, true, &s), Result::FileError);
    EXPECT_EQ(system.createSound(soundtest::writeBytes("empty.mp3", ""), false, &s), Result::FileError);
}

// A FIFO would block the open and a device never end: neither is opened. The MPEG decoder's own
// notes on a bad file stay off the console, where the caller's one error line goes.
TEST_F(MixerTest, OnlyRegularFilesAreOpenedAndTheDecoderKeepsQuiet) {
    // The five paths are a FIFO, a directory, /dev/zero and two files of fixed bytes; each must
    // fail for both load modes, and CaptureStderr takes everything written to standard error
    // meanwhile, which must be nothing.
    std::string fifo = soundtest::tempDir() + "/fifo.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string tagged = soundtest::writeBytes("tagged.mp3", "ID3 this is not audio" + std::string(4096, 'x'));
    std::string header = soundtest::writeBytes("header.mp3", std::string("\xff\xfb\x90\x00") + std::string(4096, '\x3c'));
    SoundPtr s;
    testing::internal::CaptureStderr();
    for (const std::string& path : {fifo, soundtest::tempDir(), std::string("/dev/zero"), tagged, header})
        for (bool stream : {false, true}) EXPECT_EQ(system.createSound(path, stream, &s), Result::FileError) << path;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MixerTest, Mp3DecodesIntoMemory) {
    // One second of a 440 Hz sine at amplitude 0.5; writeSound returns an empty path when it
    // cannot write this format, and the test is skipped.
    std::string path = soundtest::writeSound("tone.mp3", kRate, 2, kRate,
                                             [](int i, int) { return 0.5f * std::sin(2 * M_PI * 440.0 * i / kRate); },
                                             SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    if (path.empty()) GTEST_SKIP() << "libsndfile cannot write MP3 here";
    SoundPtr whole = load(path, false);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->sampleRate(), kRate);
    // The decoded length may differ from the written one, so 10% is allowed.
    EXPECT_NEAR(static_cast<double>(whole->lengthFrames()), kRate, kRate * 0.1);
    Channel ch;
    system.playSound(whole, false, &ch);
    auto out = render(kRate / 2);
    double sumSq = 0;
    // Left channel over frames 11025 to 22049; a sine of amplitude 0.5 has RMS 0.5 / √2 ≈ 0.354.
    for (int i = kRate / 4; i < kRate / 2; ++i) sumSq += out[2 * i] * out[2 * i];
    EXPECT_NEAR(std::sqrt(sumSq / (kRate / 4)), 0.5 / std::sqrt(2.0), 0.03);  // RMS of the sine
}

// close ends every play and invalidates its handle; play and a second close report NotInitialised,
// a fresh init works once, and a sound loaded before the close plays again.
TEST_F(MixerTest, CloseEndsEveryPlayAndLeavesTheObjectReusable) {
    SoundPtr dc = load(dcPath);
    Channel ch;
    system.playSound(dc, false, &ch);
    EXPECT_EQ(system.close(), Result::Ok);
    EXPECT_FALSE(system.isInitialised());
    EXPECT_FALSE(ch.isValid());
    EXPECT_EQ(ch.setPan(1.f), Result::InvalidHandle);
    EXPECT_EQ(system.playSound(dc, false, &ch), Result::NotInitialised);
    EXPECT_EQ(system.close(), Result::NotInitialised);
    soundlib::Settings s;
    s.output = soundlib::Output::Offline;
    EXPECT_EQ(system.init(s), Result::Ok);
    EXPECT_EQ(system.init(s), Result::AlreadyInitialised);
    EXPECT_EQ(system.playSound(dc, false, &ch), Result::Ok);  // sounds outlive a close
}

// NoSound still mixes on its own clock, so the 4410-frame sound, a tenth of a second, ends by
// itself about then; polling every 5 ms for at most 30 s, 0.08 s leaves slack for timing.
TEST(NoSoundOutput, MixesInRealTimeSoPlaysEndOnTime) {
    System system;
    soundlib::Settings s;
    s.output = soundlib::Output::NoSound;
    s.bufferFrames = 256;
    ASSERT_EQ(system.init(s), Result::Ok);
    EXPECT_EQ(system.outputName(), "nosound");
    std::string path = soundtest::writeSound("tenth.wav", kRate / 10, 1, kRate, [](int, int) { return 0.1f; });
    SoundPtr snd;
    ASSERT_EQ(system.createSound(path, false, &snd), Result::Ok);
    Channel ch;
    auto start = std::chrono::steady_clock::now();
    system.playSound(snd, false, &ch);
    while (ch.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(ch.isPlaying());  // ended by itself
    EXPECT_GT(secs, 0.08);         // and not sooner than in real time
    EXPECT_EQ(system.close(), Result::Ok);
}

// Giving up on every output it tried is told once, naming them; no device asked for is no failure.
TEST(DeviceOutput, GivingUpOnEveryOutputTriedIsToldOnce) {
    const char* server = std::getenv("PULSE_SERVER");
    std::string kept = server ? server : "";
    // A socket path in the temporary folder where no server listens makes the Pulse output fail.
    // The previous value is put back at the end.
    setenv("PULSE_SERVER", ("unix:" + soundtest::tempDir() + "/no-server").c_str(), 1);
    for (auto [output, told] : {std::pair{soundlib::Output::Pulse, std::vector<std::string>{"PulseAudio"}},
                                std::pair{soundlib::Output::NoSound, std::vector<std::string>{}}}) {
        std::mutex mutex;
        std::vector<std::string> tried;
        System system;
        soundlib::Settings s;
        s.output = output;
        // May be called from another thread, hence the mutex; it must be called once naming
        // PulseAudio when Pulse was asked for, and never when NoSound was.
        s.onNoOutput = [&](const std::string& names) {
            std::lock_guard<std::mutex> lock(mutex);
            tried.push_back(names);
        };
        ASSERT_EQ(system.init(s), Result::Ok);
        EXPECT_TRUE(system.waitForOutput(5000));
        EXPECT_EQ(system.outputName(), "nosound");
        EXPECT_EQ(system.close(), Result::Ok);  // which waits for the telling
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(tried, told);
    }
    if (server)
        setenv("PULSE_SERVER", kept.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

TEST(DeviceOutput, AnOutputIsChosenAndCloseEndsIt) {
    // Whatever the machine has (a server, ALSA only, nothing).
    System system;
    ASSERT_EQ(system.init(), Result::Ok);
    EXPECT_TRUE(system.waitForOutput(5000));
    std::string name = system.outputName();
    // The default init picks whatever the machine offers, so any of the four names passes.
    EXPECT_TRUE(name == "pulse" || name == "alsa" || name == "nosound" || name == "offline") << name;
    EXPECT_EQ(system.close(), Result::Ok);
}

namespace {
// /proc/self/task holds one entry per thread of this process.
size_t threadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}
// Waits, with a deadline long enough for any machine, until the process's thread count passes.
bool waitForThreads(const std::function<bool(size_t)>& pass) {
    // Polls every 10 ms until pass holds or 30 s go by, and returns the final check either way.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pass(threadCount()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pass(threadCount());
}
// Plays a short constant sound on system; *sound keeps it.
Channel playConstant(System& system, SoundPtr* sound) {
    // The caller keeps *sound alive for as long as it uses the channel.
    std::string path = soundtest::writeSound("dc-device.wav", 1000, 1, kRate, [](int, int) { return 0.5f; });
    EXPECT_EQ(system.createSound(path, false, sound), Result::Ok);
    Channel ch;
    system.playSound(*sound, false, &ch);
    return ch;
}
soundlib::Settings pulseOnly() {
    soundlib::Settings s;
    s.output = soundlib::Output::Pulse;
    return s;
}
}  // namespace

// A server that takes the connection and never answers: init does not wait for it, close gives
// its opener up, and the opener, once the server answers, installs nothing into a later start.
TEST(DeviceOutput, AnUnansweringServerHoldsUpNeitherInitNorCloseNorALaterStart) {
    soundtest::PulseServer& server = soundtest::pulseServer();
    if (!server.up()) GTEST_SKIP() << "no PulseAudio server here";
    const size_t threads = threadCount();
    System system;
    // Paused before init, the server takes the connection without answering, so init must return
    // while the opener waits.
    server.pause();
    ASSERT_EQ(system.init(pulseOnly()), Result::Ok);
    // the opener and its connection's loop: it is connecting
    ASSERT_TRUE(waitForThreads([&](size_t n) { return n >= threads + 2; }));
    // No output is chosen yet, so the name is empty.
    EXPECT_EQ(system.outputName(), "");  // and still waits for the server
    EXPECT_EQ(system.close(), Result::Ok);
    soundlib::Settings offline;
    offline.output = soundlib::Output::Offline;
    ASSERT_EQ(system.init(offline), Result::Ok);
    // Resumed only after the second init, the opener's late success must install nothing into the
    // new offline start: the thread count returns to its baseline and the name stays offline.
    server.resume();
    // the opener has opened, seen the stop and closed
    EXPECT_TRUE(waitForThreads([&](size_t n) { return n == threads; }));
    EXPECT_EQ(system.outputName(), "offline");
    SoundPtr dc;
    Channel ch = playConstant(system, &dc);
    // Offline output moves a play only when render() is called, so position 0 shows no device
    // writer took over.
    EXPECT_EQ(ch.getPosition(), 0u);  // only the caller renders
    EXPECT_EQ(system.close(), Result::Ok);
}

TEST(DeviceOutput, CloseReturnsWhileTheServerStallsAWrite) {
    soundtest::PulseServer& server = soundtest::pulseServer();
    if (!server.up()) GTEST_SKIP() << "no PulseAudio server here";
    const size_t threads = threadCount();
    {
        System system;
        ASSERT_EQ(system.init(pulseOnly()), Result::Ok);
        ASSERT_TRUE(system.waitForOutput(20000));
        ASSERT_EQ(system.outputName(), "pulse");
        SoundPtr dc;
        Channel ch = playConstant(system, &dc);
        ch.setLoop(true);
        // With the looping play the writer keeps writing; the loop polls every 200 ms until the
        // position stops moving or 30 s pass, which shows the write is stalled.
        server.pause();
        // the writer's queue fills and its write blocks: the mixer stops moving the play on
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (uint64_t last = ~0ull; ch.getPosition() != last && std::chrono::steady_clock::now() < deadline;) {
            last = ch.getPosition();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(system.close(), Result::Ok);  // before the server answers again
    }
    server.resume();
    // The writer left behind exits once the resumed server lets its write return, bringing the
    // thread count back to the baseline.
    EXPECT_TRUE(waitForThreads([&](size_t n) { return n == threads; }));  // the writer left behind ends once its write returns
}
