// Music: the silent stream.
#include "media/Music.h"

// Setters drop their argument and getters answer constants, so a volume set here reads back as 0
// and Load reports failure.
int Music::GetFrequency() const {
    return 0;
}

void Music::SetFrequency(int) {}

bool Music::Load(int) {
    return false;
}

bool Music::GetLoop() const {
    return false;
}

void Music::SetLoop(bool) {}

int Music::GetPan() const {
    return 0;
}

void Music::SetPan(int) {}

int Music::GetVolume() const {
    return 0;
}

void Music::SetVolume(int) {}
