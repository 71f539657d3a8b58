/*
 * Checks the audio engine through its public calls, with short sound files written to a temporary
 * folder. Tests that must hold for both outputs run twice, once on SDL's dummy device and once on
 * the silent backend; the others cover opening the device late or not at all, switching backends
 * and the record of started sounds. The engine, the asset root and the log sink are shared by the
 * process, so the fixture sets up the files and the sink before a test and clears all three after
 * it. Log lines are collected, because several tests count them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/files.h"
#include "temporary_folder.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::SoundRecord;

namespace {

// Low byte first, as WAV files want it: 44100 is 0xAC44 and goes out as 0x44, 0xAC.
void put16(std::ofstream& out, uint16_t v) { out.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ofstream& out, uint32_t v) { put16(out, uint16_t(v & 0xffff)); put16(out, uint16_t(v >> 16)); }

// A mono 16-bit PCM sine tone.
void writeWav(const fs::path& path, double seconds) {
    const uint32_t rate = 44100;
    // 0.2 s gives 8820 samples, so 17640 bytes of sound at two bytes each.
    const auto samples = static_cast<uint32_t>(rate * seconds);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample and bits per sample. The rate fields must agree with the samples written
    // below.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // Samples are signed; the casts go through int16_t so that negative values keep their two's
    // complement bits when put16 writes them.
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
}

// Gives a test two playable sounds, a broken one and the log lines written meanwhile. It does not
// touch the engine in SetUp, so a test can still choose the backend or change the driver before
// the first sound.
class AudioTest : public testing::Test {
protected:
    // The last argument 0 keeps a driver that the environment already names.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        writeWav(root_ / "sound/btn.wav", 0.2);
        writeWav(root_ / "sound/bg.wav", 1.0);
        fs::create_directories(root_ / "sound");
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before a test reads it.
        std::ofstream(root_ / "sound/broken.wav") << "this is not a sound";
        engine::Files::instance().setAssetRoot(root_.string());
        // The sink holds a pointer to this fixture, so TearDown must clear it before the fixture
        // is destroyed.
        engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& text) {
            logLines_.push_back(text);
        });
    }
    void TearDown() override {
        // The engine goes first, while the sink and the asset root it was used with are still in
        // place. The next test then starts with no backend chosen.
        AudioEngine::shutDown();
        engine::setLogSink(nullptr);
        engine::Files::instance().reset();
    }
    AudioEngine& audio() { return AudioEngine::instance(); }
    // SDL's dummy audio device plays on a thread of its own; a build without
    // threads (WebAssembly under node) has no device to test.
    static bool noDeviceHere() { return !engine::kHasThreads; }
    std::vector<unsigned long> recordedNumbers() {
        std::vector<unsigned long> numbers;
        for (const SoundRecord& r : audio().record()) numbers.push_back(r.number);
        return numbers;
    }

    // Must stay above root_: members are initialised in the order they are declared, and root_
    // reads the folder's path.
    TemporaryFolder folder_{"audio"};
    const fs::path root_ = folder_.path();
    std::vector<std::string> logLines_;
};

// The device (SDL's dummy driver here) and the silent backend behave alike
// wherever a player could tell.
enum class Output { Device, Silent };
// GoogleTest finds this by its name and uses it to show the parameter in failure messages.
void PrintTo(Output output, std::ostream* out) { *out << (output == Output::Device ? "Device" : "Silent"); }

class AudioBackendTest : public AudioTest, public testing::WithParamInterface<Output> {
protected:
    // The files must exist before the backend is chosen and used. A skip here also skips the test
    // body. The record limit is raised because nothing is recorded without one.
    void SetUp() override {
        AudioTest::SetUp();
        if (GetParam() == Output::Device && noDeviceHere()) GTEST_SKIP() << "no audio device without threads";
        if (GetParam() == Output::Silent) audio().useSilentBackend();
        audio().setRecordLimit(100);
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, AudioBackendTest, testing::Values(Output::Device, Output::Silent),
                         [](const testing::TestParamInfo<Output>& info) {
                             return info.param == Output::Device ? "Device" : "Silent";
                         });

TEST_P(AudioBackendTest, EffectGetsAnIdAndARecordWithItsSettings) {
    unsigned first = audio().playEffect("sound/btn.wav");
    unsigned second = audio().playEffect("sound/btn.wav", false, 1.5f, -0.5f, 0.25f);
    // Asked after the sounds, because it is the first sound played that opens the device.
    EXPECT_EQ(audio().hasDevice(), GetParam() == Output::Device);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(audio().record().size(), 2u);
    // The second entry is the one to check, since its settings differ from the defaults and a
    // mixed-up pitch, pan or gain would show.
    const SoundRecord& r = audio().record()[1];
    EXPECT_EQ(r.kind, SoundRecord::Effect);
    EXPECT_EQ(r.file, "sound/btn.wav");
    EXPECT_FALSE(r.loop);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_FLOAT_EQ(r.pan, -0.5f);
    EXPECT_FLOAT_EQ(r.gain, 0.25f);
    EXPECT_EQ(r.id, second);
    EXPECT_EQ(audio().record()[0].id, first);
    EXPECT_TRUE(logLines_.empty());
}

TEST_P(AudioBackendTest, MissingSoundGivesZeroAndOneLogLinePerRun) {
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "effect");
        // Each pass has a file of its own, so each has a first failure to log; the two later uses
        // of the same file must stay quiet.
        const std::string file = music ? "sound/missing_music.mp3" : "sound/missing_effect.mp3";
        logLines_.clear();
        for (int use = 0; use < 3; ++use) {
            if (music) {
                audio().playMusic(file, true);
                EXPECT_FALSE(audio().isMusicPlaying());
            } else {
                EXPECT_EQ(audio().playEffect(file), 0u);
            }
        }
        // A sound that could not start leaves no entry in the record.
        EXPECT_TRUE(audio().record().empty());
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(file), std::string::npos) << logLines_[0];
    }
}

TEST_P(AudioBackendTest, StopEffectStopsOnlyThatEffect) {
    // Both loop, as a 0.2 s sound played once could end by itself before it is checked.
    unsigned a = audio().playEffect("sound/btn.wav", true);
    unsigned b = audio().playEffect("sound/btn.wav", true);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopEffect(a);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopEffect(a);  // twice, and unknown ids, are harmless
    audio().stopEffect(0);
    audio().stopEffect(9999);
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(b));
}

TEST_P(AudioBackendTest, ManyLoopingEffectsAllPlay) {
    std::vector<unsigned> ids;
    // Forty at once is meant to exceed a small fixed set of voices. The ids are checked after the
    // last start, so an early sound cut off to make room for a later one would be noticed.
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect("sound/btn.wav", true));
    for (unsigned id : ids) {
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
    }
}

TEST_P(AudioBackendTest, LoopingMusicIsPlayingUntilStopped) {
    audio().preloadMusic("sound/bg.wav");
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("sound/bg.wav", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    // One entry, not two: preloading starts nothing and is not recorded.
    ASSERT_EQ(audio().record().size(), 1u);
    EXPECT_EQ(audio().record()[0].kind, SoundRecord::Music);
    EXPECT_EQ(audio().record()[0].file, "sound/bg.wav");
    EXPECT_TRUE(audio().record()[0].loop);
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(AudioTest, BrokenSoundOnTheDeviceGivesZeroAndOneLogLine) {
    if (noDeviceHere()) GTEST_SKIP() << "no audio device without threads";
    audio().setRecordLimit(100);
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "effect");
        // Both passes use the same file, and each expects a line of its own: three failures as an
        // effect log one line, and three as music log one more.
        logLines_.clear();
        for (int use = 0; use < 3; ++use) {
            if (music) {
                audio().playMusic("sound/broken.wav", true);
                EXPECT_FALSE(audio().isMusicPlaying());
            } else {
                EXPECT_EQ(audio().playEffect("sound/broken.wav"), 0u);
            }
        }
        EXPECT_TRUE(audio().record().empty());
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find("sound/broken.wav"), std::string::npos) << logLines_[0];
    }
}

TEST_F(AudioTest, PreloadedEffectIsHeldDecodedBeforeItPlays) {
    if (noDeviceHere()) GTEST_SKIP() << "no audio device without threads";
    struct Case {
        const char* file;
        bool loaded;
    };
    const Case cases[] = {{"sound/btn.wav", true}, {"sound/broken.wav", false}, {"sound/missing.wav", false}};
    // Preloading a broken or missing file must not stop the test; the failure shows as not loaded.
    for (const Case& c : cases) audio().preloadEffect(c.file);
    for (const Case& c : cases) EXPECT_EQ(audio().isEffectLoaded(c.file), c.loaded) << c.file;
    EXPECT_FALSE(audio().isEffectLoaded("sound/bg.wav")) << "never asked for";
    audio().useSilentBackend();
    EXPECT_FALSE(audio().isEffectLoaded("sound/btn.wav")) << "the silent backend holds nothing";
}

TEST_F(AudioTest, WithoutADeviceTheSilentBackendTakesOver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // A copy, because the pointer from getenv may no longer hold the old value after setenv.
    std::string saved = before ? before : "";
    // Set before the first sound, since that is when the device is tried. The 1 overwrites the
    // driver set for the suite.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    unsigned id = audio().playEffect("sound/btn.wav", true, 1.0f, 0.3f, 0.5f);
    audio().playMusic("sound/bg.wav", true);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_FALSE(audio().hasDevice());
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_TRUE(audio().isMusicPlaying());
    // Two sounds were asked for, but the device is tried and reported a single time.
    EXPECT_EQ(logLines_.size(), 1u);  // the device, once
    audio().stopEffect(id);
    audio().stopMusic();
    EXPECT_FALSE(audio().isEffectPlaying(id));
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(AudioTest, SoundsAskedForBeforeTheDeviceOpensPlayOnItOnceOpen) {
    if (noDeviceHere()) GTEST_SKIP() << "no audio device without threads";
    // Long enough to be still playing when looked at, however loaded the machine.
    writeWav(root_ / "sound/long.wav", 5.0);
    audio().setRecordLimit(10);
    // From here on sounds get ids and records but wait; openDevice starts what is still wanted.
    audio().openDeviceLater();
    audio().preloadEffect("sound/btn.wav");
    audio().playMusic("sound/bg.wav", true);
    unsigned once = audio().playEffect("sound/long.wav");
    unsigned looping = audio().playEffect("sound/btn.wav", true, 1.0f, 0.5f, 0.5f);
    unsigned stopped = audio().playEffect("sound/btn.wav", true);
    // Stopped while it waits, so it must not start when the device opens. Its record stays: music,
    // long, looping and stopped make four.
    audio().stopEffect(stopped);
    EXPECT_FALSE(audio().hasDevice()) << "nothing opened before it is asked to";
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(once));
    EXPECT_EQ(audio().record().size(), 4u) << "recorded when asked for, not again when they start";

    audio().openDevice();
    EXPECT_TRUE(audio().hasDevice());
    EXPECT_TRUE(audio().isEffectLoaded("sound/btn.wav"));
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(once));
    EXPECT_TRUE(audio().isEffectPlaying(looping));
    EXPECT_FALSE(audio().isEffectPlaying(stopped));
    EXPECT_EQ(audio().record().size(), 4u);
    // Ids handed out while waiting remain valid, so numbering must go on from them; a repeated id
    // would let a caller stop the wrong sound.
    unsigned later = audio().playEffect("sound/btn.wav", true);
    EXPECT_NE(later, 0u);
    for (unsigned earlier : {once, looping, stopped}) EXPECT_NE(later, earlier);
    EXPECT_TRUE(audio().isEffectPlaying(later));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(AudioTest, OpeningTheDeviceLaterLeavesAChosenBackendAlone) {
    struct Case {
        const char* name;
        bool silentFirst;  // a muted host
        bool deviceHere;
    };
    // In the first case the silent backend is chosen outright; in the second the first effect
    // opens the device. Either way a backend is in use before openDeviceLater is called, which
    // must then change nothing.
    const Case cases[] = {{"muted", true, false}, {"already on the device", false, !noDeviceHere()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.silentFirst && noDeviceHere()) continue;
        if (c.silentFirst) audio().useSilentBackend();
        unsigned id = audio().playEffect("sound/btn.wav", true);
        audio().openDeviceLater();
        audio().openDevice();
        EXPECT_EQ(audio().hasDevice(), c.deviceHere);
        EXPECT_TRUE(audio().isEffectPlaying(id)) << "what played goes on";
        // Without this the silent backend of the first case would still be in use in the second.
        AudioEngine::shutDown();
    }
}

TEST_F(AudioTest, WithoutADeviceWhatWaitedGoesOnSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    audio().openDeviceLater();
    unsigned id = audio().playEffect("sound/btn.wav", true);
    audio().playMusic("sound/bg.wav", true);
    // The driver is spoilt only now, since the waiting sounds have not touched the device. Opening
    // fails, and both sounds carry on under the ids they already have.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio().openDevice();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_FALSE(audio().hasDevice());
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(logLines_.size(), 1u);  // the device, once
}

TEST_F(AudioTest, NothingIsRecordedUnlessAskedFor) {
    audio().useSilentBackend();
    for (int i = 0; i < 5; ++i) audio().playEffect("sound/btn.wav");
    audio().playMusic("sound/bg.wav", true);
    EXPECT_TRUE(audio().record().empty());
    // Five effects and one piece of music.
    EXPECT_EQ(audio().soundsStarted(), 6u) << "the count runs all the same";
}

TEST_F(AudioTest, RecordKeepsOnlyTheLatestSoundsUpToItsLimit) {
    audio().useSilentBackend();
    audio().setRecordLimit(3);
    for (int i = 0; i < 5; ++i) audio().playEffect("sound/btn.wav");
    // Numbers start at 1, so of five sounds a limit of 3 keeps 3, 4 and 5.
    EXPECT_EQ(recordedNumbers(), (std::vector<unsigned long>{3, 4, 5}));
    // The given number itself is left out: after 4 comes 5 alone, and after 5, the count so far,
    // nothing.
    ASSERT_EQ(audio().recordAfter(4).size(), 1u);
    EXPECT_EQ(audio().recordAfter(4)[0].number, 5u);
    EXPECT_TRUE(audio().recordAfter(audio().soundsStarted()).empty());

    audio().setRecordLimit(2);
    EXPECT_EQ(recordedNumbers(), (std::vector<unsigned long>{4, 5})) << "a lower limit drops the oldest";
    audio().clearRecord();
    audio().playMusic("sound/bg.wav", true);
    EXPECT_EQ(recordedNumbers(), (std::vector<unsigned long>{6})) << "numbers run on after a clear";
    audio().setRecordLimit(0);
    EXPECT_TRUE(audio().record().empty());
}

TEST_F(AudioTest, SwitchingToSilenceStopsTheDeviceAndKeepsTheIdsApart) {
    if (noDeviceHere()) GTEST_SKIP() << "no audio device without threads";
    audio().setRecordLimit(10);
    unsigned onDevice = audio().playEffect("sound/btn.wav", true);
    audio().playMusic("sound/bg.wav", true);
    // An assertion that ends the test, because on the silent backend the switch below would prove
    // nothing.
    ASSERT_TRUE(audio().hasDevice());
    audio().useSilentBackend();
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_FALSE(audio().isEffectPlaying(onDevice));
    EXPECT_FALSE(audio().isMusicPlaying());
    unsigned silent = audio().playEffect("sound/btn.wav", true);
    // A caller may still hold the device's id; if the silent backend handed it out again, that
    // caller would control a strange sound.
    EXPECT_NE(silent, onDevice);
    EXPECT_TRUE(audio().isEffectPlaying(silent));
    // Two sounds on the device and one in silence: the switch keeps the record.
    EXPECT_EQ(audio().record().size(), 3u);
}

}  // namespace
