// SoundManager: the sound-off switch opens and closes the speaker once per change, nothing plays
// while it is off or without a speaker, the silent base objects answer 0, and a fade ramps.
#include "media/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/Music.h"
#include "media/Sound.h"

namespace {

using Log = std::vector<std::string>;

// Writes one line per device call into the test's log.
class RecordingSpeaker : public Speaker {
public:
    // The log is held by reference and is not owned, so it must outlive the speaker that writes to
    // it.
    explicit RecordingSpeaker(Log& log) : m_log(log) {}

    bool Open(int rate, int bits, bool stereo, int musics, int sounds) override {
        // The arguments are joined by single spaces in parameter order, so 44100, 16, true, 1, 16
        // becomes "open 44100 16 stereo 1 16". kOpen must match this form character for character.
        m_log.push_back("open " + std::to_string(rate) + " " + std::to_string(bits) + " " +
                        (stereo ? "stereo" : "mono") + " " + std::to_string(musics) + " " +
                        std::to_string(sounds));
        // Reports success, where the base Speaker answers false to the same call.
        return true;
    }
    void Close() override { m_log.push_back("close"); }
    void Resume() override { m_log.push_back("resume"); }
    int PlaySound(Sound&) override {
        m_log.push_back("sound");
        return 1;
    }
    int PlayMusic(Music&) override {
        m_log.push_back("music");
        return 1;
    }
    void StopMusics() override { m_log.push_back("stop musics"); }
    void Suspend() override { m_log.push_back("suspend"); }
    // Writes no log line, so the manager can ask at any time without upsetting the exact log
    // comparisons.
    int PlayingChannelSounds() const override { return m_playing; }
    void SetMusicsVolume(int volume) override {
        m_log.push_back("musics volume " + std::to_string(volume));
    }

    // Public so that a test can pretend sounds are playing; 0 means idle.
    int m_playing = 0;

private:
    Log& m_log;
};

class RecordingSoundManager : public SoundManager {
public:
    explicit RecordingSoundManager(Log& log) : m_log(log) {}
    // The manager obtains its device through this override. The speaker gets the manager's own
    // log, so entries from an old and a new speaker land in one list and their order can be
    // compared.
    Speaker* CreateSpeaker() override { return new RecordingSpeaker(m_log); }

private:
    Log& m_log;
};

class RecordingSound : public Sound {
public:
    void SetLoop(bool loop) override { m_loop = loop; }
    void SetVolume(int volume) override { m_volume = volume; }
    bool m_loop = false;
    // Starts at -1, a value no test sets, so an untouched volume can be told from one set to 0.
    int m_volume = -1;
};

class RecordingMusic : public Music {
public:
    void SetLoop(bool loop) override { m_loop = loop; }
    void SetVolume(int volume) override { m_volume = volume; }
    bool m_loop = false;
    int m_volume = -1;
};

const std::string kOpen = "open 44100 16 stereo 1 16";

// Gives a test a manager that is already initialised, with its speaker open and sound on.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sounds.Init(nullptr);
        // Init has just logged its "open" line. Dropping it lets a test list only the calls it
        // causes itself.
        m_log.clear();
    }

    // Must stay declared before m_sounds: members are built in order and destroyed in reverse, so
    // the log exists for as long as the manager that refers to it.
    Log m_log;
    RecordingSoundManager m_sounds{m_log};
};

TEST_F(SoundManagerTest, InitOpensTheSpeakerWithTheGameParameters) {
    // A local log and manager are used because SetUp has already initialised the shared one and
    // wiped its "open" entry.
    Log log;
    RecordingSoundManager sounds(log);
    // Only the address matters: Module() must hand back the same pointer that Init was given.
    int module = 0;
    sounds.Init(&module);
    EXPECT_EQ(log, Log({kOpen}));
    EXPECT_EQ(sounds.Module(), &module);
    ASSERT_NE(sounds.GetSpeaker(), nullptr);
}

TEST_F(SoundManagerTest, InitAgainClosesTheOldSpeakerFirst) {
    // SetUp made the first Init call, so this is the second one. "close" has to come before the
    // new "open".
    m_sounds.Init(nullptr);
    EXPECT_EQ(m_log, Log({"close", kOpen}));
}

TEST_F(SoundManagerTest, SoundOffSwitchActsOncePerChange) {
    // The expected log shows which switches had an effect. For {true, false, false} the first
    // closes, the second opens and the third finds sound already on, giving "close" and then
    // kOpen.
    const struct {
        const char* name;
        std::vector<bool> switches;
        Log expected;
    } cases[] = {
        {"off", {true}, {"close"}},
        {"off twice closes once", {true, true}, {"close"}},
        {"off then on opens once", {true, false, false}, {"close", kOpen}},
        {"on while on does nothing", {false}, {}},
    };
    for (const auto& c : cases) {
        // Each case gets its own log and manager, so the switch position left by one case cannot
        // affect the next.
        Log log;
        RecordingSoundManager sounds(log);
        sounds.Init(nullptr);
        log.clear();
        for (bool off : c.switches) {
            sounds.SetSoundOff(off);
        }
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(sounds.IsSoundOff(), c.switches.back()) << c.name;
    }
}

TEST_F(SoundManagerTest, PlayResumesThenPlaysOnlyWhileSoundIsOn) {
    RecordingSound sound;
    m_sounds.PlaySound(sound);
    EXPECT_EQ(m_log, Log({"resume", "sound"}));

    m_sounds.SetSoundOff(true);
    // Removes the "close" entry that switching off produced, so that an empty log below means no
    // play call reached the speaker.
    m_log.clear();
    m_sounds.PlaySound(sound);
    m_sounds.PlaySoundLooped(sound);
    // The volume reaches the sound before the play is refused, whereas the looped call above
    // leaves the loop flag alone. The two checks on the sound below pin down this difference.
    m_sounds.PlaySoundAt(sound, 40);
    RecordingMusic music;
    m_sounds.PlayMusic(music);
    m_sounds.PlayMusicLooped(music);
    EXPECT_EQ(m_log, Log{});
    EXPECT_FALSE(sound.m_loop) << "a looped play while off must not touch the sound";
    EXPECT_EQ(sound.m_volume, 40) << "the volume is set even while sound is off";
}

TEST_F(SoundManagerTest, VolumeAndLoopVariantsSetTheObjectFirst) {
    RecordingSound sound;
    m_sounds.PlaySoundLoopedAt(sound, 128);
    EXPECT_TRUE(sound.m_loop);
    EXPECT_EQ(sound.m_volume, 128);
    RecordingMusic music;
    m_sounds.PlayMusicLoopedAt(music, 64);
    EXPECT_TRUE(music.m_loop);
    EXPECT_EQ(music.m_volume, 64);
    // The combined variants still play once each, and both the sound and the music are preceded by
    // a resume.
    EXPECT_EQ(m_log, Log({"resume", "sound", "resume", "music"}));
}

TEST_F(SoundManagerTest, OpenWhileSoundIsOffDoesNothing) {
    m_sounds.SetSoundOff(true);
    m_log.clear();
    m_sounds.Open();
    EXPECT_EQ(m_log, Log{});
}

TEST_F(SoundManagerTest, SuspendIfIdleWaitsForPlayingSounds) {
    // The cast holds because RecordingSoundManager creates only RecordingSpeaker objects and SetUp
    // has run Init, so the pointer is not null.
    auto& speaker = static_cast<RecordingSpeaker&>(*m_sounds.GetSpeaker());
    // With two sounds playing the suspend must be held back; once the count is 0 the same call
    // lets it through.
    speaker.m_playing = 2;
    m_sounds.SuspendIfIdle();
    EXPECT_EQ(m_log, Log{});
    speaker.m_playing = 0;
    m_sounds.SuspendIfIdle();
    EXPECT_EQ(m_log, Log({"suspend"}));
}

TEST(SoundManager, WithoutSpeakerEveryOperationIsSkipped) {
    // Init is not called, so there is no speaker and the calls below have to cope with a null one.
    // The fixture would have created one.
    SoundManager sounds;
    Sound sound;
    Music music;
    sounds.PlaySound(sound);
    sounds.PlayMusic(music);
    sounds.SetSoundOff(true);
    sounds.SetSoundOff(false);
    sounds.StopSounds();
    sounds.Update();
    EXPECT_EQ(sounds.GetSpeaker(), nullptr);
    EXPECT_FALSE(sounds.HasFade());
}

TEST(SoundManager, SilentObjectsAnswerZero) {
    Speaker speaker;
    auto sound = std::make_unique<Sound>();
    auto music = std::make_unique<Music>();
    EXPECT_FALSE(sound->Load(7));
    EXPECT_FALSE(sound->GetLoop());
    EXPECT_FALSE(music->Load(7));
    EXPECT_EQ(music->GetVolume(), 0);
    EXPECT_EQ(music->GetFrequency(), 0);
    EXPECT_EQ(music->GetPan(), 0);
    // These are the parameters the game uses, yet the base speaker still refuses to open.
    EXPECT_FALSE(speaker.Open(44100, 16, true, 1, 16));
    EXPECT_EQ(speaker.PlaySound(*sound), 0);
    EXPECT_EQ(speaker.PlayingChannelSounds(), 0);
    EXPECT_EQ(speaker.MaxChannelSounds(), 0);
    EXPECT_EQ(speaker.GetSoundsVolume(), 0);
    EXPECT_EQ(speaker.GetBufferLength(), 0);
}

TEST_F(SoundManagerTest, FadeStartsTheMusicThenStepsEveryPeriodPlusOneFrames) {
    RecordingMusic music;
    // Start 10, target 25, step 10, a period of 1 frame: a move on every second frame.
    m_sounds.SetFade(new MusicFade(&music, 10, 25, 10, 1, true), nullptr);
    // The first Update only starts the music: it stops what is playing, sets volume 10 and the
    // loop flag on the music object, then resumes and plays.
    m_sounds.Update();
    EXPECT_EQ(music.m_volume, 10);
    EXPECT_TRUE(music.m_loop);
    EXPECT_EQ(m_log, Log({"stop musics", "resume", "music"}));
    m_log.clear();
    // Frames one and three only wait. Frame two moves 10 to 20, and frame four would reach 30 but
    // is held at the target, 25. These steps go to the speaker's music volume, not to the music
    // object.
    for (int frame = 0; frame < 4; ++frame) {
        m_sounds.Update();
    }
    EXPECT_EQ(m_log, Log({"musics volume 20", "musics volume 25"}));
    EXPECT_FALSE(m_sounds.HasFade()) << "a fade that reached its target is freed";
}

TEST_F(SoundManagerTest, NextFadeRunsWhileNoCurrentFadeExists) {
    RecordingMusic music;
    // Start and target are both 5, so the fade has nowhere to go and a single Update both starts
    // the music and finishes the fade. It sits in the second slot while the first is null.
    m_sounds.SetFade(nullptr, new MusicFade(&music, 5, 5, 1, 0, false));
    m_sounds.Update();
    EXPECT_EQ(m_log, Log({"stop musics", "music"})) << "an unlooped fade plays once, unresumed";
    EXPECT_FALSE(m_sounds.HasFade());
}

} // namespace
