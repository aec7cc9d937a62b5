// HssMusic: the music stream that really plays, over the platform's sound library object.
// The game plays no music; a fade is the only thing that would drive one.
#pragma once

#include "media/Music.h"
#include "platform/AudioMusic.h"

class HssMusic : public Music {
public:
    // The library's load flag for musics from the program's resources.
    static constexpr int kLoadFlags = 0;

    HssMusic() = default;

    // The library object that the speaker plays.
    AudioMusic& Device() { return m_music; }

    int GetFrequency() const override;
    void SetFrequency(int frequency) override;
    bool Load(int resourceId) override;
    bool GetLoop() const override;
    void SetLoop(bool loop) override;
    int GetPan() const override;
    void SetPan(int pan) override;
    int GetVolume() const override;
    void SetVolume(int volume) override;

private:
    AudioMusic m_music;
};
