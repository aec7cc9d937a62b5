// One music stream of the sound library (Ogg Vorbis or WAVE from a program resource). Only one
// music plays at a time, on the speaker's music channel. Frequency and pan are kept for callers
// that read them back; the mixer plays the stream as it is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct _Mix_Music;

class AudioMusic {
public:
    static constexpr int kMaxVolume = 255;

    AudioMusic();
    ~AudioMusic();
    AudioMusic(const AudioMusic&) = delete;
    AudioMusic& operator=(const AudioMusic&) = delete;

    bool Load(int resourceId, int flags = 0);
    bool LoadFromMemory(std::span<const std::uint8_t> bytes);
    bool IsLoaded() const { return !m_bytes.empty(); }

    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    void SetVolume(int volume);
    int Volume() const { return m_volume; }
    void SetFrequency(int hertz) { m_frequency = hertz; }
    int Frequency() const { return m_frequency; }
    // -128 left to 127 right.
    void SetPan(int pan) { m_pan = pan; }
    int Pan() const { return m_pan; }

private:
    friend class AudioSpeaker;

    _Mix_Music* Stream(unsigned openCount);
    void DropStream();

    std::vector<std::uint8_t> m_bytes;
    _Mix_Music* m_stream = nullptr;
    unsigned m_streamOpenCount = 0;
    bool m_loop = false;
    int m_volume = kMaxVolume;
    int m_frequency = 44100;
    int m_pan = 0;
};
