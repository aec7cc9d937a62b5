// Sound: one sound effect behind the sound library.
//
// This base class is the silent effect: every operation does nothing and every query answers
// 0, so a program without a sound device behaves as a muted one. The device layer derives the
// effect that really plays.
#pragma once

class Sound {
public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound() = default;

    virtual void SetLoop(bool loop);
    virtual bool GetLoop() const;
    // Loads the effect from the program's resource of this id; false leaves it silent.
    virtual bool Load(int resourceId);
    virtual void SetMaxPlaybacks(int count);
    // 0 (silent) to 255 (full).
    virtual void SetVolume(int volume);
};
