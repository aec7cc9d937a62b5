// One sound effect of the sound library, loaded from a program resource: a PCM WAVE file or an
// Ogg Vorbis stream. The bytes are checked when loaded; they are decoded for the mixer when the
// sound is first played on an open speaker, and that decoding is dropped when the speaker
// closes, so sounds may outlive the device in any order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Mix_Chunk;

class AudioSound {
public:
    static constexpr int kMaxVolume = 255;

    AudioSound();
    ~AudioSound();
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    // The flags are accepted for the library's callers and change nothing. False, leaving a
    // silent sound, when the resource is absent or is not PCM WAVE or Ogg Vorbis.
    bool Load(int resourceId, int flags = 0);
    bool LoadFromMemory(std::span<const std::uint8_t> bytes);
    bool IsLoaded() const { return !m_bytes.empty(); }

    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    // How many channels may play this sound at once; a new start beyond it stops one of them.
    void SetMaxPlaybacks(int count) { m_maxPlaybacks = count < 1 ? 1 : count; }
    int MaxPlaybacks() const { return m_maxPlaybacks; }
    void SetVolume(int volume);
    int Volume() const { return m_volume; }

    // True for the byte patterns Load accepts.
    static bool IsPlayableAudio(std::span<const std::uint8_t> bytes);

private:
    friend class AudioSpeaker;

    // The mixer's copy, decoded on demand for the speaker currently open.
    Mix_Chunk* Chunk(unsigned openCount);
    void DropChunk();

    std::vector<std::uint8_t> m_bytes;
    Mix_Chunk* m_chunk = nullptr;
    unsigned m_chunkOpenCount = 0;
    bool m_undecodable = false;
    bool m_loop = false;
    int m_maxPlaybacks = 16;
    int m_volume = kMaxVolume;
};
