// HssSpeaker: forwards to the library's speaker.
#include "media/HssSpeaker.h"

#include "media/HssMusic.h"
#include "media/HssSound.h"

// Drives one AudioSpeaker member, which holds all the state: volumes, channels and buffer length
// are read back from it rather than remembered here. Musics and sounds have separate channels,
// volumes and pause and stop calls, while Suspend, Resume and Close go to the speaker as a whole.
// The play calls alone do more than forward, since they must first find the library object inside
// the argument.
int HssSpeaker::GetBufferLength() const {
    return m_speaker.BufferLength();
}

void HssSpeaker::SetBufferLength(int samples) {
    m_speaker.SetBufferLength(samples);
}

void HssSpeaker::Close() {
    m_speaker.Close();
}

int HssSpeaker::MaxChannelMusics() const {
    return m_speaker.MaxChannelMusics();
}

int HssSpeaker::MaxChannelSounds() const {
    return m_speaker.MaxChannelSounds();
}

bool HssSpeaker::Open(int rate, int bits, bool stereo, int musicChannels, int soundChannels) {
    return m_speaker.Open(rate, bits, stereo, musicChannels, soundChannels);
}

void HssSpeaker::PauseMusics() {
    m_speaker.PauseMusics();
}

void HssSpeaker::PauseSounds() {
    m_speaker.PauseSounds();
}

int HssSpeaker::PlayingChannelMusics() const {
    return m_speaker.PlayingChannelMusics();
}

int HssSpeaker::PlayingChannelSounds() const {
    return m_speaker.PlayingChannelSounds();
}

int HssSpeaker::PlayMusic(Music& music) {
    // The cast is checked at run time because the interface accepts any Music; one that is not an
    // HssMusic gives null and so -1, without reaching the library.
    auto* playable = dynamic_cast<HssMusic*>(&music);
    return playable ? m_speaker.PlayMusic(playable->Device(), kPlayFlags) : -1;
}

// Works as PlayMusic does, with HssSound as the type that can be played. The object is passed by
// reference to its own device, not copied here.
int HssSpeaker::PlaySound(Sound& sound) {
    auto* playable = dynamic_cast<HssSound*>(&sound);
    return playable ? m_speaker.PlaySound(playable->Device(), kPlayFlags) : -1;
}

void HssSpeaker::Resume() {
    m_speaker.Resume();
}

void HssSpeaker::StopMusics() {
    m_speaker.StopMusics();
}

void HssSpeaker::StopSounds() {
    m_speaker.StopSounds();
}

void HssSpeaker::Suspend() {
    m_speaker.Suspend();
}

void HssSpeaker::UnpauseMusics() {
    m_speaker.UnpauseMusics();
}

void HssSpeaker::UnpauseSounds() {
    m_speaker.UnpauseSounds();
}

void HssSpeaker::SetMusicsVolume(int volume) {
    m_speaker.SetMusicsVolume(volume);
}

int HssSpeaker::GetMusicsVolume() const {
    return m_speaker.MusicsVolume();
}

void HssSpeaker::SetSoundsVolume(int volume) {
    m_speaker.SetSoundsVolume(volume);
}

int HssSpeaker::GetSoundsVolume() const {
    return m_speaker.SoundsVolume();
}
