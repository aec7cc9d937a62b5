// The sound library: resource checks, the speaker's open and suspend rules, and playback on
// SDL2_mixer under SDL's dummy audio driver as well as on the headless backend.
#include "platform/AudioSpeaker.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, as RIFF wants it, whatever the byte order of the host: 8000, or
// 0x1F40, becomes 40 1F 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// A tenth of a second of 16-bit mono PCM at 8000 Hz: a square wave.
Bytes TinyWave() {
    const std::uint32_t samples = 800, dataBytes = samples * 2;
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own eight bytes: 36 of header and 1600 of data make 1636, in a
    // file of 1644 bytes.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    b.insert(b.end(), {1, 0, 1, 0}); // PCM, mono
    Put32(b, 8000);
    // Bytes per second: 8000 samples of 2 bytes. It has to agree with the rate above and the
    // sample size below.
    Put32(b, 16000);
    // Two 16-bit fields: 2 bytes for each sample frame, then 16 bits for each sample.
    b.insert(b.end(), {2, 0, 16, 0});
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 20 samples, so a full wave takes 40 samples, which is 200 Hz at
        // this rate.
        const std::int16_t v = (i / 20) % 2 ? 8000 : -8000;
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return b;
}

// The first page of an Ogg stream whose packet is a Vorbis identification header.
Bytes TinyOggHeader() {
    // A page header of 27 bytes, a segment table with one entry and a packet of 30 bytes. Whatever
    // is not set below stays zero, the page checksum included.
    Bytes b(27 + 1 + 30, 0);
    const char page[] = "OggS";
    const char codec[] = "vorbis";
    for (int i = 0; i < 4; ++i) {
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(page[i]);
    }
    b[5] = 2;  // first page of the stream
    b[26] = 1; // one segment
    // The length of the only segment. Being below 255, it also ends the packet within this page.
    b[27] = 30;
    b[28] = 1; // identification header
    for (int i = 0; i < 6; ++i) {
        b[static_cast<std::size_t>(29 + i)] = static_cast<std::uint8_t>(codec[i]);
    }
    return b;
}

const Bytes& Wave() {
    // Built on first use and kept until the program ends, so references and spans to it stay valid
    // for every test.
    static const Bytes w = TinyWave();
    return w;
}

std::span<const std::uint8_t> Resources(int id) {
    if (id == 122) {
        // The span owns nothing, so it must view the lasting wave; one over a fresh TinyWave()
        // would dangle on return.
        return Wave();
    }
    // An empty span stands for an id without a resource, and Load then fails, as with 999 below.
    return {};
}

TEST(AudioSoundTest, OnlyPcmWaveAndOggVorbisLoad) {
    Bytes wrongFormat = TinyWave();
    // The format tag is at offset 20: 12 bytes of RIFF header, then 8 for the id and size of the
    // fmt chunk.
    wrongFormat[20] = 0x55; // MPEG layer 3 format tag
    Bytes truncated = TinyWave();
    // Leaves the 44 header bytes and 16 bytes of samples, while the data chunk still claims 1600.
    truncated.resize(60);
    Bytes noData = TinyWave();
    // Offset 36 holds the id of the data chunk. Its size stays right, so a reader can step over
    // the chunk but finds no data after it.
    std::memcpy(noData.data() + 36, "junk", 4);
    Bytes notVorbis = TinyOggHeader();
    // The first letter of "vorbis", after 28 bytes of page header and table and the packet's type
    // byte.
    notVorbis[29] = 'x';
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
    };
    const Case cases[] = {
        {"PCM WAVE", TinyWave(), true},
        {"Ogg Vorbis", TinyOggHeader(), true},
        {"compressed WAVE", wrongFormat, false},
        {"WAVE cut short", truncated, false},
        {"WAVE without data", noData, false},
        {"Ogg but not Vorbis", notVorbis, false},
        {"empty", {}, false},
        {"text", {'R', 'I', 'F', 'F'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSound s;
        EXPECT_EQ(c.loads, s.LoadFromMemory(c.bytes));
        EXPECT_EQ(c.loads, s.IsLoaded());
    }
}

TEST(AudioSoundTest, LoadsByProgramResourceId) {
    ProgramResources::Install(&Resources);
    AudioSound present, absent;
    EXPECT_TRUE(present.Load(122, 2));
    EXPECT_FALSE(absent.Load(999, 2));
    EXPECT_FALSE(absent.IsLoaded());
    // The lookup is installed for the whole program, so it is taken out again before other tests
    // run.
    ProgramResources::Install(nullptr);
}

class HeadlessSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        ASSERT_TRUE(sound.LoadFromMemory(Wave()));
    }
    // The active backend is a pointer into this fixture, so it must be cleared before the fixture
    // is destroyed.
    void TearDown() override { PlatformBackend::SetActive(nullptr); }

    HeadlessBackend backend;
    AudioSound sound;
};

TEST_F(HeadlessSpeakerTest, OpensWithTheGamesParametersAndRejectsNonsense) {
    struct Case {
        const char* name;
        int rate, bits;
        bool stereo;
        int music, sounds;
        bool opens;
    };
    const Case cases[] = {
        {"the game's", 44100, 16, true, 1, 16, true},
        {"8-bit mono", 22050, 8, false, 0, 4, true},
        {"no sound channels", 44100, 16, true, 1, 0, false},
        {"odd sample size", 44100, 12, true, 1, 16, false},
        {"rate zero", 0, 16, true, 1, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSpeaker speaker;
        EXPECT_EQ(c.opens, speaker.Open(c.rate, c.bits, c.stereo, c.music, c.sounds));
        // A refused Open must leave no sound channels behind, not the number that was asked for.
        EXPECT_EQ(c.opens ? c.sounds : 0, speaker.MaxChannelSounds());
    }
}

TEST_F(HeadlessSpeakerTest, PlaysOnlyWhenOpenAndNotSuspended) {
    AudioSpeaker speaker;
    EXPECT_EQ(-1, speaker.PlaySound(sound, 0x10000000));
    ASSERT_TRUE(speaker.Open(44100, 16, true, 1, 16));
    EXPECT_GE(speaker.PlaySound(sound, 0x10000000), 0);
    speaker.Suspend();
    EXPECT_TRUE(speaker.IsSuspended());
    EXPECT_EQ(-1, speaker.PlaySound(sound));
    speaker.Resume();
    EXPECT_GE(speaker.PlaySound(sound), 0);
    AudioSound silent;
    EXPECT_EQ(-1, speaker.PlaySound(silent));
    speaker.Close();
    EXPECT_EQ(-1, speaker.PlaySound(sound));
    // Only the plays after Open and after Resume count. The four refused ones add nothing, and
    // Close does not reset the count.
    EXPECT_EQ(2, speaker.SoundsStarted());
    EXPECT_EQ(0, speaker.PlayingChannelSounds());
}

// Real mixing under SDL's dummy audio driver: no sound card needed.
class MixerSpeakerTest : public ::testing::Test {
protected:
    // Must be set before a speaker opens, because SDL reads the variable when it starts its audio.
    // The 1 replaces a value already set.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerSpeakerTest, PlaysUpToSixteenSoundsAtOnce) {
    AudioSpeaker speaker;
    ASSERT_TRUE(speaker.Open(44100, 16, true, 1, 16));
    AudioSound sound;
    ASSERT_TRUE(sound.LoadFromMemory(Wave()));
    // Above the 17 starts below, so that the limit of the sound itself never comes into play.
    sound.SetMaxPlaybacks(20);
    std::vector<int> channels;
    for (int i = 0; i < 17; ++i) {
        channels.push_back(speaker.PlaySound(sound, 0x10000000));
        // The seventeenth start needs a channel too, although there are sixteen: one must have
        // ended or be taken over.
        EXPECT_GE(channels.back(), 0) << "start " << i;
    }
    EXPECT_EQ(17, speaker.SoundsStarted());
    // Not an exact count, since a sound this short may have ended by now.
    EXPECT_LE(speaker.PlayingChannelSounds(), 16);
    speaker.StopSounds();
    EXPECT_EQ(0, speaker.PlayingChannelSounds());
}

TEST_F(MixerSpeakerTest, OggVorbisDecodesAndPlays) {
    std::ifstream in(ORV_TEST_DATA_DIR "/short-tone.ogg", std::ios::binary);
    // The inner parentheses keep this from being read as a function declaration. A missing file
    // gives no bytes, and the load below then fails the test.
    const Bytes ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AudioSpeaker speaker;
    ASSERT_TRUE(speaker.Open(44100, 16, true, 1, 16));
    AudioSound sound;
    ASSERT_TRUE(sound.LoadFromMemory(ogg));
    EXPECT_GE(speaker.PlaySound(sound), 0);
    Bytes cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 3));
    AudioSound broken;
    if (broken.LoadFromMemory(cut)) {
        // A stream cut after its headers passes the check but plays nothing, or what it has.
        speaker.PlaySound(broken);
    }
}

TEST_F(MixerSpeakerTest, MaxPlaybacksRestartsTheSound) {
    AudioSpeaker speaker;
    ASSERT_TRUE(speaker.Open(44100, 16, true, 1, 16));
    AudioSound sound;
    ASSERT_TRUE(sound.LoadFromMemory(Wave()));
    sound.SetMaxPlaybacks(1);
    // Looping keeps the first playback going, so a count of 1 comes from the limit and not from a
    // sound that ran out.
    sound.SetLoop(true);
    speaker.PlaySound(sound);
    speaker.PlaySound(sound);
    EXPECT_EQ(1, speaker.PlayingChannelSounds());
}

TEST_F(MixerSpeakerTest, ClosingTheDeviceBeforeTheSoundsIsHarmless) {
    // Held by pointer so that the test can choose the order of destruction: here the speaker goes
    // first, while the sound still exists.
    auto speaker = std::make_unique<AudioSpeaker>();
    ASSERT_TRUE(speaker->Open(44100, 16, true, 1, 16));
    auto sound = std::make_unique<AudioSound>();
    ASSERT_TRUE(sound->LoadFromMemory(Wave()));
    EXPECT_GE(speaker->PlaySound(*sound), 0);
    speaker->Close();
    EXPECT_EQ(-1, speaker->PlaySound(*sound));
    // Reopened, the sound decodes again for the new device.
    ASSERT_TRUE(speaker->Open(44100, 16, true, 1, 16));
    EXPECT_GE(speaker->PlaySound(*sound), 0);
    speaker.reset();
    sound.reset();
}

TEST_F(MixerSpeakerTest, SuspendPausesAndResumeContinues) {
    AudioSpeaker speaker;
    ASSERT_TRUE(speaker.Open(44100, 16, true, 1, 16));
    AudioSound sound;
    ASSERT_TRUE(sound.LoadFromMemory(Wave()));
    // Without the loop the tenth of a second could be over before the count at the end.
    sound.SetLoop(true);
    ASSERT_GE(speaker.PlaySound(sound), 0);
    speaker.Suspend();
    EXPECT_EQ(-1, speaker.PlaySound(sound));
    speaker.Resume();
    // The one playing is the sound from before Suspend; the start refused meanwhile is not made up
    // for.
    EXPECT_EQ(1, speaker.PlayingChannelSounds());
}

} // namespace
