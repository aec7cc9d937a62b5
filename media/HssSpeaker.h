// HssSpeaker: the output device that really plays, over the platform's sound library speaker.
//
// It plays only the effects and musics that carry a library object (HssSound, HssMusic); the
// silent base objects start nothing. Under a backend without an audio device the library
// speaker opens and counts starts but makes no sound.
#pragma once

#include "media/Speaker.h"
#include "platform/AudioSpeaker.h"

class HssSpeaker : public Speaker {
public:
    // The library's play flag that the game passes with every start.
    static constexpr int kPlayFlags = 0x10000000;

    HssSpeaker() = default;

    // The library speaker, for what the interface does not ask (its start counters).
    const AudioSpeaker& Device() const { return m_speaker; }

    int GetBufferLength() const override;
    void SetBufferLength(int samples) override;
    void Close() override;
    int MaxChannelMusics() const override;
    int MaxChannelSounds() const override;
    bool Open(int rate, int bits, bool stereo, int musicChannels, int soundChannels) override;
    void PauseMusics() override;
    void PauseSounds() override;
    int PlayingChannelMusics() const override;
    int PlayingChannelSounds() const override;
    // The channel started, or -1 when nothing started.
    int PlayMusic(Music& music) override;
    int PlaySound(Sound& sound) override;
    void Resume() override;
    void StopMusics() override;
    void StopSounds() override;
    void Suspend() override;
    void UnpauseMusics() override;
    void UnpauseSounds() override;
    void SetMusicsVolume(int volume) override;
    int GetMusicsVolume() const override;
    void SetSoundsVolume(int volume) override;
    int GetSoundsVolume() const override;

private:
    AudioSpeaker m_speaker;
};
