// Music: one music stream behind the sound library.
//
// This base class is the silent stream: every operation does nothing and every query answers
// 0. The game plays no music; the interface is kept so that a fade (MusicFade) has something to
// drive.
#pragma once

class Music {
public:
    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    virtual ~Music() = default;

    virtual int GetFrequency() const;
    virtual void SetFrequency(int frequency);
    virtual bool Load(int resourceId);
    virtual bool GetLoop() const;
    virtual void SetLoop(bool loop);
    virtual int GetPan() const;
    virtual void SetPan(int pan);
    virtual int GetVolume() const;
    // 0 (silent) to 255 (full).
    virtual void SetVolume(int volume);
};
