// ofSoundPlayer / ofFmodSoundPlayer on the process's sound library, rendered offline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "../soundlib/sound_fixtures.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofFmodSoundPlayer.h"
#include "ofLog.h"
#include "ofSoundPlayer.h"
#include "ofSoundStream.h"
#include "ofUtils.h"
#include "soundlib/soundlib.h"

namespace {
// Nothing mixes by itself: the tests render the process's mixer.
const bool offline = [] { return setenv("SOUNDLIB_OUTPUT", "offline", 1) == 0; }();

// Every line the toolkit logs while a SoundPlayerTest is running, with its level.
std::vector<std::pair<ofLogLevel, std::string>> captured;
void capture(ofLogLevel level, const std::string& line) { captured.emplace_back(level, line); }

// The process-wide mixer that every player in these tests plays through.
soundlib::System& sys() { return soundlib::System::process(); }

// Mixes the given number of stereo frames into an interleaved buffer: out[2*i] is the left and
// out[2*i+1] the right sample of frame i. Each call moves every playing channel forward by that
// many frames.
std::vector<float> render(size_t frames) {
    std::vector<float> out(frames * 2);
    sys().render(out.data(), frames);
    return out;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // offline is set during static initialisation, before any player starts the library; every
        // test fails here if that setenv failed.
        ASSERT_TRUE(offline);
        captured.clear();
        ofSetLogSink(capture);
        // With the data root at the temporary directory, names like "ramp.wav" resolve to the
        // files written below.
        ofSetDataPathRoot(soundtest::tempDir());
        ofEnableDataPath();
        // ramp.wav is mono with sample i equal to i/1000, so a value gives its frame (for example,
        // 0.5 means frame 500). dc.wav is one stereo second at a constant 0.5, and junk.mp3 is
        // 2000 bytes that are not a sound file.
        soundtest::writeSound("ramp.wav", 1000, 1, 44100, [](int i, int) { return i / 1000.0f; });
        soundtest::writeSound("dc.wav", 44100, 2, 44100, [](int, int) { return 0.5f; });
        soundtest::writeBytes("junk.mp3", std::string(2000, '\x7f'));
        // Removed every time, so "music.mp3" is always missing.
        unlink((soundtest::tempDir() + "/music.mp3").c_str());
    }
    void TearDown() override {
        ofSetLogSink(nullptr);
        ofEnableDataPath();
        // Stops channels left playing by a test; it is skipped once the shutdown test has closed
        // the library.
        if (sys().isInitialised()) sys().stopAll();
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (auto& c : captured)
            if (c.first == OF_LOG_ERROR) lines.push_back(c.second);
        return lines;
    }
};
}  // namespace

TEST_F(SoundPlayerTest, ConstructionTouchesNoLibraryAndForwardsToItsPlayerImplementation) {
    ofSoundPlayer player;
    // A default player wraps an ofFmodSoundPlayer and reports default volume, pan and speed with
    // no sound loaded.
    EXPECT_NE(std::dynamic_pointer_cast<ofFmodSoundPlayer>(player.getPlayer()), nullptr);
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_EQ(player.getVolume(), 1.0f);
    EXPECT_EQ(player.getPan(), 0.0f);
    EXPECT_EQ(player.getSpeed(), 1.0f);
}

TEST_F(SoundPlayerTest, AMissingFileLogsOneErrorLineWithTheResolvedPath) {
    ofSoundPlayer player;
    EXPECT_FALSE(player.loadSound("music.mp3", false));
    std::string resolved = ofToDataPath("music.mp3");
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0], "[error  ] ofFmodSoundPlayer: loadSound(): could not load \"" + resolved + "\"");
    EXPECT_EQ(resolved, soundtest::tempDir() + "/music.mp3");
    EXPECT_EQ(captured.size(), 1u);
    EXPECT_FALSE(player.isLoaded());
    // Even a failed load leaves the library started, with 32 channels.
    EXPECT_TRUE(ofFmodSoundPlayer::isSoundLibraryStarted());
    EXPECT_EQ(sys().numChannels(), 32);
}

TEST_F(SoundPlayerTest, AnUndecodableFileLogsTheSameLine) {
    ofSoundPlayer player;
    EXPECT_FALSE(player.loadSound("junk.mp3", false));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0],
              "[error  ] ofFmodSoundPlayer: loadSound(): could not load \"" + soundtest::tempDir() + "/junk.mp3\"");
    // The streamed form (true) of the same file fails too and adds a second identical line.
    EXPECT_FALSE(player.loadSound("junk.mp3", true));
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(SoundPlayerTest, WithTheDataPathOffTheNameIsUsedUnchanged) {
    ofDisableDataPath();
    ofSoundPlayer player;
    EXPECT_FALSE(player.loadSound("music.mp3"));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0], "[error  ] ofFmodSoundPlayer: loadSound(): could not load \"music.mp3\"");
}

TEST_F(SoundPlayerTest, PlayOnAPlayerWithoutASoundStartsNothing) {
    ofSoundPlayer loaded;
    ASSERT_TRUE(loaded.loadSound("dc.wav"));
    loaded.play();
    // This count includes the channel of the loaded player, so any change would have to come from
    // the empty or failed players.
    int before = sys().channelsPlaying();
    ofSoundPlayer empty;
    empty.play();
    EXPECT_EQ(sys().channelsPlaying(), before);
    ofSoundPlayer failed;
    failed.loadSound("music.mp3");
    failed.play();
    failed.stop();
    EXPECT_EQ(sys().channelsPlaying(), before);
    EXPECT_TRUE(loaded.getIsPlaying());  // nobody touched the other player's channel
    EXPECT_FALSE(failed.getIsPlaying());
}

TEST_F(SoundPlayerTest, PlayStartsFromTheBeginningCentredAtFullVolumeOnce) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("ramp.wav", false));
    player.play();
    EXPECT_TRUE(player.getIsPlaying());
    // 1100 frames run past the 1000-frame ramp. Frame 500 holds 0.5 on both sides, which shows a
    // mono sound centred at full volume.
    auto out = render(1100);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_FLOAT_EQ(out[2 * 500], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 500 + 1], 0.5f);
    EXPECT_EQ(out[2 * 1050], 0.f);  // not looping
    EXPECT_FALSE(player.getIsPlaying());
}

TEST_F(SoundPlayerTest, PlayAgainStopsThePreviousChannelUnlessMultiPlay) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("dc.wav"));
    player.play();
    render(100);
    // Without multi-play, the second play replaces the first channel, so one channel of 0.5 is
    // heard.
    player.play();
    EXPECT_EQ(sys().channelsPlaying(), 1);
    EXPECT_FLOAT_EQ(render(1)[0], 0.5f);
    player.setMultiPlay(true);
    player.play();
    // With multi-play, two channels of 0.5 sum to 1.0 in the mix.
    EXPECT_EQ(sys().channelsPlaying(), 2);
    EXPECT_FLOAT_EQ(render(1)[0], 1.f);
    ASSERT_TRUE(player.loadSound("dc.wav"));  // every load switches multi-play off and unloads
    EXPECT_EQ(sys().channelsPlaying(), 1);  // the older multi-play channel plays on, as in the toolkit
    player.play();
    player.play();
    EXPECT_EQ(sys().channelsPlaying(), 2);
}

TEST_F(SoundPlayerTest, SettingsApplyToThePlayingChannelAndToTheNextPlay) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("dc.wav"));
    player.setVolume(0.5f);
    // The pan is clamped to -1. At volume 0.5 the constant 0.5 gives 0.25 on the left and 0 on the
    // right.
    player.setPan(-2.f);
    EXPECT_EQ(player.getPan(), -1.f);
    player.play();
    auto out = render(2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.f);
    player.setPan(0.f);
    player.setVolume(1.f);
    out = render(2);
    // Back at the centre and full volume, the right side carries the full 0.5.
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    player.setPaused(true);
    int pos = player.getPositionMS();
    render(4410);
    // A paused channel does not advance over 4410 frames (0.1 s) and still counts as playing.
    EXPECT_EQ(player.getPositionMS(), pos);
    EXPECT_TRUE(player.getIsPlaying());
    player.setPaused(false);
    // dc.wav lasts one second, so 0.5 is 500 ms.
    player.setPosition(0.5f);
    EXPECT_NEAR(player.getPosition(), 0.5f, 1e-4);
    player.setPositionMS(250);
    EXPECT_EQ(player.getPositionMS(), 250);
    player.setSpeed(2.f);
    render(44100 / 8);  // 0.125 s at double speed from 0.25 s
    EXPECT_NEAR(player.getPositionMS(), 500, 1);
    player.setLoop(true);
    // While looping, another full second of rendering does not end the channel.
    render(44100);
    EXPECT_TRUE(player.getIsPlaying());
    player.stop();
    EXPECT_FALSE(player.getIsPlaying());
}

TEST_F(SoundPlayerTest, NonFinitePositionsStartFromTheBeginning) {
    for (bool stream : {false, true}) {
        ofSoundPlayer player;
        ASSERT_TRUE(player.loadSound("ramp.wav", stream));
        // For both the decoded and the streamed load, NaN and infinity reset the position to 0
        // after 500 frames of play. Frame 1 of the next render is then ramp sample 1/1000 = 0.001.
        for (float pct : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
            player.play();
            render(500);
            player.setPosition(pct);
            EXPECT_EQ(player.getPosition(), 0.f) << pct;
            EXPECT_FLOAT_EQ(render(2)[2], 0.001f) << pct;
        }
    }
}

TEST_F(SoundPlayerTest, StreamedLoadPlaysTheSameAsDecoded) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("ramp.wav", true));
    player.play();
    auto out = render(3);
    // out[4] is the left sample of frame 2, which is ramp value 2/1000.
    EXPECT_FLOAT_EQ(out[4], 0.002f);
    player.unloadSound();
    EXPECT_FALSE(player.isLoaded());
    // Unloading stops this player's only channel, so nothing plays.
    EXPECT_EQ(sys().channelsPlaying(), 0);
}

// Last: the exit path's shut-down closes the library; players then unload without touching it.
TEST_F(SoundPlayerTest, ShutdownClosesTheLibraryAndLaterUnloadsAreHarmless) {
    // Made on the heap so that it can be deleted after shutdown.
    auto* player = new ofSoundPlayer();
    ASSERT_TRUE(player->loadSound("dc.wav"));
    player->play();
    ofSoundShutdown();
    EXPECT_FALSE(sys().isInitialised());
    EXPECT_FALSE(ofFmodSoundPlayer::isSoundLibraryStarted());
    EXPECT_FALSE(player->getIsPlaying());
    player->play();  // plays into a closed library: nothing happens
    delete player;   // unloads
    ofSoundShutdown();  // idempotent
    ofSoundPlayer again;  // a later load starts the library again
    EXPECT_TRUE(again.loadSound("dc.wav"));
    EXPECT_TRUE(sys().isInitialised());
    ofSoundShutdown();
}

namespace {
// Opens the sound stream at set-up; dies with 3 if it is still open when the app is destroyed.
class StreamApp : public ofBaseApp {
public:
    // Exits with 4 if the stream cannot open, so that failure is told apart from exit code 3 and
    // from success.
    void setup() override {
        if (!ofSoundStreamSetup(2, 0, 44100, 256, 4)) _exit(4);
    }
    ~StreamApp() override {
        if (ofSoundStreamIsOpen()) _exit(3);
    }
};

// Its loop sends only setup, so ofRunApp opens the stream through StreamApp::setup and then
// returns.
class HeadlessWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int, int, ofWindowMode) override {}
    void runAppViaInfiniteLoop(ofBaseApp*) override { ofNotifySetup(); }
    int getWidth() const override { return 1280; }
    int getHeight() const override { return 720; }
    void setVerticalSync(bool) override {}
};
}  // namespace

// The stream's device thread calls the app: the exit path closes it before the app goes.
TEST(SoundStreamExit, TheStreamIsClosedBeforeTheAppIsDestroyed) {
    // Skipped when the private server did not bring up its socket within its wait.
    if (!soundtest::pulseServer().up()) GTEST_SKIP() << "no PulseAudio server here";
    // EXPECT_EXIT runs the block in a child process. Exit code 0 means std::exit went through the
    // toolkit's exit path without StreamApp's destructor finding the stream open (3) and without
    // the stream failing to open (4). The child's copy of PulseServer does not stop the server,
    // because its owner_ differs from the child's pid.
    EXPECT_EXIT(
        {
            setenv("SOUNDLIB_OUTPUT", "pulse", 1);
            HeadlessWindow window;
            ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
            ofRunApp(new StreamApp());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
