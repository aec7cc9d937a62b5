// Sound: the silent effect.
#include "media/Sound.h"

// Setters discard their argument, so GetLoop still answers false after SetLoop(true).
void Sound::SetLoop(bool) {}

bool Sound::GetLoop() const {
    return false;
}

bool Sound::Load(int) {
    return false;
}

void Sound::SetMaxPlaybacks(int) {}

void Sound::SetVolume(int) {}
