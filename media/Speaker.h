// Speaker: the sound output device behind the sound library.
//
// This base class is the absent device: every operation does nothing and every query answers
// 0. The device layer derives the speaker that really plays; SoundManager owns the one speaker.
#pragma once

class Music;
class Sound;

class Speaker {
public:
    Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    virtual ~Speaker() = default;

    virtual int GetBufferLength() const;
    virtual void SetBufferLength(int samples);
    virtual void Close();
    virtual int MaxChannelMusics() const;
    virtual int MaxChannelSounds() const;
    // Rate in Hz, bits per sample, then the numbers of music and of sound channels.
    virtual bool Open(int rate, int bits, bool stereo, int musicChannels, int soundChannels);
    virtual void PauseMusics();
    virtual void PauseSounds();
    virtual int PlayingChannelMusics() const;
    virtual int PlayingChannelSounds() const;
    // The channel started; the working speaker answers -1 when nothing started.
    virtual int PlayMusic(Music& music);
    virtual int PlaySound(Sound& sound);
    virtual void Resume();
    virtual void StopMusics();
    virtual void StopSounds();
    virtual void Suspend();
    // Suspends only while no sound channel is playing.
    virtual void SuspendIfIdle();
    virtual void UnpauseMusics();
    virtual void UnpauseSounds();
    virtual void SetMusicsVolume(int volume);
    virtual int GetMusicsVolume() const;
    virtual void SetSoundsVolume(int volume);
    virtual int GetSoundsVolume() const;
};
