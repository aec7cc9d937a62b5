// The seven embedded sound effects: each is there under its resource id, parses as the
// format it is meant to be, lasts what it should and leaves headroom for mixing.
#include "resources/EmbeddedResources.h"
#include "tools/SoundFile.h"
#include "tools/Synth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds each embedded effect to a table of format, length and loudness, then tries the sound
// readers on bad input and on a freshly encoded wave. The table's format decides which reader
// parses the bytes, and both readers give the same SoundInfo, so one set of checks serves both
// formats.
enum class Format { Wave, Vorbis };

TEST(EmbeddedSound, EveryEffectParsesAndLastsWhatItShould) {
    const struct {
        int id;
        const char* role;
        Format format;
        double seconds;
        bool startedTwice; // the game starts it twice at once, doubling its amplitude
    } effects[] = {
        {122, "click", Format::Wave, 0.045, false},
        {132, "chime", Format::Vorbis, 0.65, false},
        {145, "entry", Format::Wave, 0.11, true},
        {133, "game start", Format::Vorbis, 1.1, false},
        {123, "tier highlight", Format::Wave, 0.12, false},
        {176, "tier expired", Format::Wave, 0.3, true},
        {134, "error", Format::Wave, 0.26, false},
    };
    for (const auto& e : effects) {
        const auto bytes = EmbeddedResource(e.id);
        // Stops the test here, since the readers below need bytes to parse.
        ASSERT_FALSE(bytes.empty()) << e.role;
        const SoundInfo info =
            e.format == Format::Wave ? SoundFile::ReadWave(bytes) : SoundFile::ReadVorbis(bytes);
        EXPECT_EQ(info.sampleRate, 44100) << e.role;
        EXPECT_EQ(info.channels, 1) << e.role;
        // Five milliseconds either way: the 0.045 s click may last from 0.040 to 0.050 s.
        EXPECT_NEAR(info.Seconds(), e.seconds, 0.005) << e.role;
        EXPECT_GT(info.peak, 0.2) << e.role << " is too quiet to hear";
        // Two copies started together add up, so such an effect must itself peak below 0.45: 0.4
        // mixes to 0.8 and passes, 0.5 mixes to 1.0 and fails.
        const double mixedPeak = e.startedTwice ? 2 * info.peak : info.peak;
        EXPECT_LT(mixedPeak, 0.9) << e.role << " leaves no headroom";
    }
}

TEST(EmbeddedSound, UnknownIdsAreEmpty) {
    // 121 and 124 border on the used ids 122 and 123, so a lookup that is off by one shows up
    // here.
    for (int id : {0, 121, 124, 200, -1}) {
        EXPECT_TRUE(EmbeddedResource(id).empty()) << id;
    }
}

TEST(SoundFile, RefusesBytesThatAreNotItsFormat) {
    const std::string junk = "RIFF\x10\x00\x00\x00WAVEfmt \xff\xff\xff\xff";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(junk.data()),
                                              junk.size());
    EXPECT_THROW(SoundFile::ReadWave(bytes), std::runtime_error) << "chunk past the end";
    EXPECT_THROW(SoundFile::ReadVorbis(bytes), std::runtime_error) << "not Ogg";
    const auto wave = EmbeddedResource(122);
    // The start of a genuine effect, so it is the missing rest that must be noticed.
    EXPECT_THROW(SoundFile::ReadWave(wave.first(40)), std::runtime_error) << "truncated";
}

TEST(SoundFile, WaveRoundTripKeepsLengthAndPeak) {
    // Half a second at 22050 samples a second makes the 11025 frames expected below. The note ends
    // at 0.3 s, so the silence after it must survive the round trip too.
    Synth s(22050, 0.5);
    s.Add(Note{.start = 0.1, .duration = 0.2, .frequency = 440, .amplitude = 0.5});
    s.Normalise(0.25);
    const SoundInfo info = SoundFile::ReadWave(SoundFile::EncodeWave(s.Samples(), 22050));
    EXPECT_EQ(info.frames, 11025);
    EXPECT_NEAR(info.peak, 0.25, 0.001);
}

} // namespace
