// SoundManager: the sound-off switch, the play operations and the speaker's lifetime.
#include "media/SoundManager.h"

#include "media/HssMusic.h"
#include "media/HssSound.h"
#include "media/HssSpeaker.h"

// Routes play, stop and volume requests to one speaker and opens or closes it with the sound
// switch. The looped and at-volume variants set up the Music or Sound, then pass it on to
// PlayMusic or PlaySound, which check the switch and the speaker. Init must come before anything
// can be heard, since it creates the speaker. Update drives the fades, which call back into this
// manager to change the volume.
SoundManager::~SoundManager() {
    Close();
}

SoundManager& SoundManager::Instance() {
    static SoundManager manager;
    return manager;
}

void SoundManager::SetSoundOff(bool off) {
    if (off == m_soundOff) {
        return;
    }
    // The flag changes first because Open reads it and would otherwise refuse to open the speaker.
    m_soundOff = off;
    if (off) {
        Close();
    } else {
        Open();
    }
}

void SoundManager::PlayMusicLoopedAt(Music& music, int volume) {
    // The volume is stored in the music even while sound is off; only the playing is skipped.
    music.SetVolume(volume);
    PlayMusicLooped(music);
}

void SoundManager::PlayMusicLooped(Music& music) {
    // Tested here as well as in PlayMusic, so that the loop flag stays unchanged while sound is
    // off.
    if (m_soundOff) {
        return;
    }
    music.SetLoop(true);
    PlayMusic(music);
}

void SoundManager::PlaySoundLoopedAt(Sound& sound, int volume) {
    sound.SetVolume(volume);
    PlaySoundLooped(sound);
}

void SoundManager::PlaySoundLooped(Sound& sound) {
    if (m_soundOff) {
        return;
    }
    sound.SetLoop(true);
    PlaySound(sound);
}

void SoundManager::PlaySoundAt(Sound& sound, int volume) {
    sound.SetVolume(volume);
    PlaySound(sound);
}

void SoundManager::PlaySound(Sound& sound) {
    if (m_soundOff || !m_speaker) {
        return;
    }
    m_speaker->Resume();
    m_speaker->PlaySound(sound);
}

void SoundManager::PlayMusicAt(Music& music, int volume) {
    music.SetVolume(volume);
    PlayMusic(music);
}

void SoundManager::PlayMusic(Music& music) {
    if (m_soundOff || !m_speaker) {
        return;
    }
    m_speaker->Resume();
    m_speaker->PlayMusic(music);
}

void SoundManager::Init(void* module) {
    m_module = module;
    // On a repeated Init the old speaker is closed before reset deletes it.
    Close();
    m_speaker.reset(CreateSpeaker());
    // With sound off this leaves the new speaker closed; SetSoundOff(false) opens it later.
    Open();
}

void SoundManager::Update() {
    // A reference to the owning pointer, so the reset below empties whichever member was stepped.
    // The next fade gets its first step on the frame after the current one is freed.
    std::unique_ptr<MusicFade>& fade = m_fade ? m_fade : m_nextFade;
    if (fade && fade->Step(*this)) {
        fade.reset();
    }
}

void SoundManager::SetFade(MusicFade* fade, MusicFade* next) {
    m_fade.reset(fade);
    m_nextFade.reset(next);
}

Music* SoundManager::CreateMusic(int resourceId) {
    Music* music = CreateMusic();
    // The result of Load is dropped: the caller gets an object, and must delete it, even when
    // loading failed.
    music->Load(resourceId);
    return music;
}

Music* SoundManager::CreateMusic() {
    return new HssMusic;
}

Sound* SoundManager::CreateSound(int resourceId) {
    Sound* sound = CreateSound();
    sound->Load(resourceId);
    return sound;
}

Sound* SoundManager::CreateSound() {
    return new HssSound;
}

Speaker* SoundManager::CreateSpeaker() {
    return new HssSpeaker;
}

void SoundManager::StopMusics() {
    if (m_speaker) {
        m_speaker->StopMusics();
    }
}

void SoundManager::StopSounds() {
    if (m_speaker) {
        m_speaker->StopSounds();
    }
}

void SoundManager::Suspend() {
    if (m_speaker) {
        m_speaker->Suspend();
    }
}

void SoundManager::SuspendIfIdle() {
    if (m_speaker) {
        m_speaker->SuspendIfIdle();
    }
}

void SoundManager::SetMusicsVolume(int volume) {
    if (m_speaker) {
        m_speaker->SetMusicsVolume(volume);
    }
}

void SoundManager::SetSoundsVolume(int volume) {
    if (m_speaker) {
        m_speaker->SetSoundsVolume(volume);
    }
}

void SoundManager::Open() {
    if (m_speaker && !m_soundOff) {
        // The speaker's answer is not kept, so a failed open leaves the switch reading on.
        m_speaker->Open(kRate, kBits, kStereo, kMusicChannels, kSoundChannels);
    }
}

void SoundManager::Close() {
    if (m_speaker) {
        m_speaker->Close();
    }
}
