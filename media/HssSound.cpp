// HssSound: forwards to the library's sound.
#include "media/HssSound.h"

// Hands each call to the AudioSound member unchanged, adding just the load flag, and keeps no
// state of its own.
void HssSound::SetLoop(bool loop) {
    m_sound.SetLoop(loop);
}

bool HssSound::GetLoop() const {
    return m_sound.Loop();
}

bool HssSound::Load(int resourceId) {
    return m_sound.Load(resourceId, kLoadFlags);
}

void HssSound::SetMaxPlaybacks(int count) {
    m_sound.SetMaxPlaybacks(count);
}

void HssSound::SetVolume(int volume) {
    m_sound.SetVolume(volume);
}
