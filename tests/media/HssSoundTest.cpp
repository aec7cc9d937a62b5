// The sound manager over the platform's sound library: the game's seven effects load from the
// embedded resources by id and play, on the headless backend (starts counted, no device) and on
// SDL's dummy audio driver (real mixing); with sound off nothing plays.
#include "media/HssSound.h"
#include "media/HssMusic.h"
#include "media/HssSpeaker.h"
#include "media/SoundManager.h"

#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

const struct {
    int id;
    const char* role;
} kEffects[] = {
    {122, "click"},          {132, "chime"},        {145, "entry"}, {133, "game start"},
    {123, "tier highlight"}, {176, "tier expired"}, {134, "error"},
};

class SoundOverLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramResources::Install(&EmbeddedResource);
        m_sounds.Init(nullptr);
        ASSERT_NE(Library(), nullptr) << "the manager must make the library's speaker";
    }
    void TearDown() override { ProgramResources::Install(nullptr); }

    HssSpeaker* Library() { return dynamic_cast<HssSpeaker*>(m_sounds.GetSpeaker()); }
    int Started() { return Library()->Device().SoundsStarted(); }
    std::unique_ptr<Sound> Effect(int id) {
        return std::unique_ptr<Sound>(m_sounds.CreateSound(id));
    }

    SoundManager m_sounds;
};

class HeadlessSound : public SoundOverLibrary {
protected:
    void SetUp() override {
        PlatformBackend::SetActive(&m_backend);
        SoundOverLibrary::SetUp();
    }
    void TearDown() override {
        m_sounds.Close();
        SoundOverLibrary::TearDown();
        PlatformBackend::SetActive(nullptr);
    }

    HeadlessBackend m_backend;
};

TEST_F(HeadlessSound, InitOpensTheLibrarySpeakerWithTheGameChannels) {
    EXPECT_TRUE(Library()->Device().IsOpen());
    EXPECT_EQ(Library()->MaxChannelMusics(), 1);
    EXPECT_EQ(Library()->MaxChannelSounds(), 16);
}

TEST_F(HeadlessSound, EverySoundEffectLoadsFromTheEmbeddedResourcesAndPlays) {
    for (const auto& e : kEffects) {
        SCOPED_TRACE(e.role);
        auto sound = Effect(e.id);
        ASSERT_NE(dynamic_cast<HssSound*>(sound.get()), nullptr);
        EXPECT_TRUE(static_cast<HssSound&>(*sound).Device().IsLoaded());
        const int before = Started();
        m_sounds.PlaySound(*sound);
        EXPECT_EQ(Started(), before + 1);
    }
}

TEST_F(HeadlessSound, SoundOffPlaysNothingUntilSwitchedOnAgain) {
    auto click = Effect(122);
    m_sounds.SetSoundOff(true);
    EXPECT_FALSE(Library()->Device().IsOpen());
    m_sounds.PlaySound(*click);
    m_sounds.PlaySoundLooped(*click);
    m_sounds.PlaySoundAt(*click, 100);
    EXPECT_EQ(Started(), 0);

    m_sounds.SetSoundOff(false);
    m_sounds.PlaySound(*click);
    EXPECT_EQ(Started(), 1);
}

TEST_F(HeadlessSound, WhatCannotLoadPlaysNothing) {
    const struct {
        const char* name;
        std::unique_ptr<Sound> sound;
    } cases[] = {
        {"an id the program has no resource for", Effect(999)},
        {"a sound created without loading", std::unique_ptr<Sound>(m_sounds.CreateSound())},
        {"the silent base effect", std::make_unique<Sound>()},
    };
    for (const auto& c : cases) {
        m_sounds.PlaySound(*c.sound);
        EXPECT_EQ(Started(), 0) << c.name;
    }
}

TEST_F(HeadlessSound, SuspendedSpeakerIsResumedByTheNextPlay) {
    auto entry = Effect(145);
    m_sounds.Suspend();
    EXPECT_TRUE(Library()->Device().IsSuspended());
    m_sounds.PlaySound(*entry);
    EXPECT_EQ(Started(), 1);
}

TEST_F(HeadlessSound, MusicLoadsByIdAndPlaysOnTheMusicChannel) {
    std::unique_ptr<Music> music(m_sounds.CreateMusic(132));
    ASSERT_NE(dynamic_cast<HssMusic*>(music.get()), nullptr);
    m_sounds.PlayMusicLoopedAt(*music, 90);
    EXPECT_TRUE(music->GetLoop());
    EXPECT_EQ(music->GetVolume(), 90);
    EXPECT_EQ(Library()->Device().MusicsStarted(), 1);
}

// Real mixing without a sound card.
class MixedSound : public SoundOverLibrary {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformBackend::SetActive(nullptr);
        SoundOverLibrary::SetUp();
        ASSERT_TRUE(Library()->Device().IsOpen());
    }
    void TearDown() override {
        m_sounds.Close();
        SoundOverLibrary::TearDown();
    }
};

TEST_F(MixedSound, EverySoundEffectDecodesAndMixes) {
    for (const auto& e : kEffects) {
        SCOPED_TRACE(e.role);
        auto sound = Effect(e.id);
        m_sounds.StopSounds();
        m_sounds.PlaySound(*sound);
        EXPECT_EQ(Library()->PlayingChannelSounds(), 1);
    }
    EXPECT_EQ(Started(), 7);
}

TEST_F(MixedSound, SoundOffClosesTheDeviceAndPlaysNothing) {
    auto error = Effect(134);
    error->SetLoop(true);
    m_sounds.PlaySound(*error);
    EXPECT_EQ(Library()->PlayingChannelSounds(), 1);
    m_sounds.SetSoundOff(true);
    m_sounds.PlaySound(*error);
    EXPECT_EQ(Library()->PlayingChannelSounds(), 0);
    EXPECT_EQ(Started(), 1);

    m_sounds.SetSoundOff(false);
    m_sounds.PlaySound(*error);
    EXPECT_EQ(Library()->PlayingChannelSounds(), 1)
        << "the effect decodes again for the new device";
}

} // namespace
