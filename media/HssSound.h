// HssSound: the sound effect that really plays, over the platform's sound library object.
//
// It loads from the program's resources by id (PCM WAVE or Ogg Vorbis bytes); a resource that
// is absent or of another format leaves it loaded with nothing, and it then plays nothing.
#pragma once

#include "media/Sound.h"
#include "platform/AudioSound.h"

class HssSound : public Sound {
public:
    // The library's load flag for sounds from the program's resources.
    static constexpr int kLoadFlags = 2;

    HssSound() = default;

    // The library object that the speaker plays.
    AudioSound& Device() { return m_sound; }

    void SetLoop(bool loop) override;
    bool GetLoop() const override;
    bool Load(int resourceId) override;
    void SetMaxPlaybacks(int count) override;
    void SetVolume(int volume) override;

private:
    AudioSound m_sound;
};
