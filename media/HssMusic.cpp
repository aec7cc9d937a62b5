// HssMusic: forwards to the library's music.
#include "media/HssMusic.h"

// Passes each call straight to the AudioMusic member, keeping no copy of any setting and checking
// no range.
int HssMusic::GetFrequency() const {
    return m_music.Frequency();
}

void HssMusic::SetFrequency(int frequency) {
    m_music.SetFrequency(frequency);
}

// Callers give just the id; the load flag is added here and the library's answer returned
// unchanged.
bool HssMusic::Load(int resourceId) {
    return m_music.Load(resourceId, kLoadFlags);
}

bool HssMusic::GetLoop() const {
    return m_music.Loop();
}

void HssMusic::SetLoop(bool loop) {
    m_music.SetLoop(loop);
}

int HssMusic::GetPan() const {
    return m_music.Pan();
}

void HssMusic::SetPan(int pan) {
    m_music.SetPan(pan);
}

int HssMusic::GetVolume() const {
    return m_music.Volume();
}

void HssMusic::SetVolume(int volume) {
    m_music.SetVolume(volume);
}
