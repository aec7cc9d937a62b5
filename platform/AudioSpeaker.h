// The sound library's output device over SDL2_mixer: opened with a sample rate, sample size,
// stereo flag and the numbers of music and sound channels (the game asks for 44100, 16, stereo,
// 1, 16). Sounds mix on the sound channels; a start with every channel busy takes the channel
// that has played longest. A suspended speaker starts nothing until resumed. Under a backend
// without an audio device the speaker opens and counts starts but makes no sound.
// One speaker may be open at a time; closing it (or destroying it) first is harmless to the
// sounds and musics, which decode again for the next open speaker.
#pragma once

#include "platform/AudioMusic.h"
#include "platform/AudioSound.h"

class AudioSpeaker {
public:
    AudioSpeaker() = default;
    ~AudioSpeaker();
    AudioSpeaker(const AudioSpeaker&) = delete;
    AudioSpeaker& operator=(const AudioSpeaker&) = delete;

    bool Open(int sampleRate, int bitsPerSample, bool stereo, int musicChannels, int soundChannels);
    void Close();
    bool IsOpen() const { return m_open; }

    // Samples per mixing buffer, used by the next Open.
    int BufferLength() const { return m_bufferLength; }
    void SetBufferLength(int samples);
    int MaxChannelMusics() const { return m_open ? m_musicChannels : 0; }
    int MaxChannelSounds() const { return m_open ? m_soundChannels : 0; }

    // The flags are accepted for the library's callers and change nothing. The channel started,
    // or -1 when nothing started.
    int PlaySound(AudioSound& sound, int flags = 0);
    int PlayMusic(AudioMusic& music, int flags = 0);
    int PlayingChannelSounds() const;
    int PlayingChannelMusics() const;
    void StopSounds();
    void StopMusics();
    void PauseSounds();
    void PauseMusics();
    void UnpauseSounds();
    void UnpauseMusics();
    void Suspend();
    void Resume();
    bool IsSuspended() const { return m_suspended; }

    void SetSoundsVolume(int volume);
    int SoundsVolume() const { return m_soundsVolume; }
    void SetMusicsVolume(int volume);
    int MusicsVolume() const { return m_musicsVolume; }

    // Starts since construction, counted with or without an audio device.
    int SoundsStarted() const { return m_soundsStarted; }
    int MusicsStarted() const { return m_musicsStarted; }

private:
    friend class AudioSound;
    friend class AudioMusic;
    static void Track(AudioSound* sound, bool alive);
    static void Track(AudioMusic* music, bool alive);

    bool m_open = false;
    bool m_device = false; // a real mixer device is behind the open speaker
    bool m_suspended = false;
    int m_bufferLength = 1024;
    int m_musicChannels = 0;
    int m_soundChannels = 0;
    int m_soundsVolume = AudioSound::kMaxVolume;
    int m_musicsVolume = AudioMusic::kMaxVolume;
    int m_soundsStarted = 0;
    int m_musicsStarted = 0;
    int m_nextSilentChannel = 0;
};
