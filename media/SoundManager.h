// SoundManager: the one owner of the speaker, with the sound-off switch and the operations that
// play an effect at a volume or in a loop.
//
// While sound is off the speaker stays closed and nothing plays; switching sound on opens it
// again with the game's fixed parameters (44100 Hz, 16 bits, stereo, 1 music and 16 sound
// channels). Every operation on a missing speaker is skipped. The Create* operations build the
// objects that really play, over the platform's sound library; the effects load from the
// program's resources, which the program installs before Init.
#pragma once

#include <memory>

#include "media/MusicFade.h"
#include "media/Speaker.h"

class Music;
class Sound;

class SoundManager {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBits = 16;
    static constexpr bool kStereo = true;
    static constexpr int kMusicChannels = 1;
    static constexpr int kSoundChannels = 16;

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Closes and deletes the speaker.
    virtual ~SoundManager();

    // The program's one manager.
    static SoundManager& Instance();

    // Does nothing when the switch already reads so; otherwise closes the speaker (off) or opens
    // it again (on).
    virtual void SetSoundOff(bool off);
    bool IsSoundOff() const { return m_soundOff; }

    virtual void PlayMusicLoopedAt(Music& music, int volume);
    virtual void PlayMusicLooped(Music& music);
    virtual void PlaySoundLoopedAt(Sound& sound, int volume);
    virtual void PlaySoundLooped(Sound& sound);
    virtual void PlaySoundAt(Sound& sound, int volume);
    // Unless sound is off: resumes the speaker, then plays.
    virtual void PlaySound(Sound& sound);
    virtual void PlayMusicAt(Music& music, int volume);
    virtual void PlayMusic(Music& music);

    // Keeps the handle of the module whose resources the effects load from, creates the
    // speaker and opens it.
    virtual void Init(void* module);
    // Steps the current fade, or the next one when there is no current fade; a fade that
    // reaches its target is freed.
    virtual void Update();
    // Takes both; frees the fades installed before.
    virtual void SetFade(MusicFade* fade, MusicFade* next);

    virtual Music* CreateMusic(int resourceId);
    virtual Music* CreateMusic();
    virtual Sound* CreateSound(int resourceId);
    virtual Sound* CreateSound();
    virtual Speaker* CreateSpeaker();

    virtual void StopMusics();
    virtual void StopSounds();
    virtual void Suspend();
    virtual void SuspendIfIdle();
    virtual void SetMusicsVolume(int volume);
    virtual void SetSoundsVolume(int volume);
    // Opens the speaker with the game's parameters, unless there is none or sound is off.
    virtual void Open();
    virtual void Close();

    // Null until Init.
    Speaker* GetSpeaker() const { return m_speaker.get(); }
    void* Module() const { return m_module; }
    bool HasFade() const { return m_fade != nullptr || m_nextFade != nullptr; }

private:
    std::unique_ptr<Speaker> m_speaker;
    void* m_module = nullptr;
    bool m_soundOff = false;
    std::unique_ptr<MusicFade> m_fade;
    std::unique_ptr<MusicFade> m_nextFade;
};
