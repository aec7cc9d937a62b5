// Speaker: the absent device.
#include "media/Speaker.h"

// Stands in for a device that is absent: queries and play requests answer 0, Open answers false
// and the plain commands do nothing. SuspendIfIdle is the one method that decides something, built
// from PlayingChannelSounds and Suspend.
int Speaker::GetBufferLength() const {
    return 0;
}

void Speaker::SetBufferLength(int) {}

void Speaker::Close() {}

int Speaker::MaxChannelMusics() const {
    return 0;
}

int Speaker::MaxChannelSounds() const {
    return 0;
}

bool Speaker::Open(int, int, bool, int, int) {
    return false;
}

void Speaker::PauseMusics() {}

void Speaker::PauseSounds() {}

int Speaker::PlayingChannelMusics() const {
    return 0;
}

int Speaker::PlayingChannelSounds() const {
    return 0;
}

int Speaker::PlayMusic(Music&) {
    return 0;
}

int Speaker::PlaySound(Sound&) {
    return 0;
}

void Speaker::Resume() {}

void Speaker::StopMusics() {}

void Speaker::StopSounds() {}

void Speaker::Suspend() {}

void Speaker::SuspendIfIdle() {
    // Only sound channels count: one playing sound prevents the suspend, while playing music does
    // not. In this class the count is 0, so Suspend is reached and does nothing.
    if (PlayingChannelSounds() == 0) {
        Suspend();
    }
}

void Speaker::UnpauseMusics() {}

void Speaker::UnpauseSounds() {}

void Speaker::SetMusicsVolume(int) {}

int Speaker::GetMusicsVolume() const {
    return 0;
}

void Speaker::SetSoundsVolume(int) {}

int Speaker::GetSoundsVolume() const {
    return 0;
}
