// Sound effects: the byte check at load and the mixer decoding on demand.
#include "platform/AudioSound.h"

#include "platform/AudioSpeaker.h"
#include "platform/ProgramResources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace {

// Checks sound bytes by their headers, keeps a copy and turns it into a mixer chunk when the
// speaker asks. LoadFromMemory stores only what IsPcmWave or IsOggVorbis accepts; Chunk decodes it
// and reuses the result while the device's open count stays the same. Closing a device drops the
// chunk but keeps the bytes, so the next device can decode them again.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// RIFF/WAVE with a PCM (or PCM extensible) format chunk and a data chunk, all inside the bytes.
bool IsPcmWave(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool pcm = false, data = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le32(b.data() + at + 4);
        // Compares with the bytes left instead of adding to the offset, so a huge size cannot wrap
        // round. The loop condition keeps the subtraction from going below zero.
        if (size > b.size() - at - 8) {
            return false;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) {
                return false;
            }
            // The chunk's body starts at at + 8: tag at body offset 0, channels at 2, bits at 14.
            // The minimum size of 16 therefore covers the last byte read, at + 23.
            const unsigned tag = b[at + 8] | (b[at + 9] << 8);
            const unsigned channels = b[at + 10] | (b[at + 11] << 8);
            const unsigned bits = b[at + 22] | (b[at + 23] << 8);
            pcm = (tag == 1 || tag == 0xFFFE) && channels >= 1 && channels <= 8 &&
                  (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = true;
        }
        // RIFF pads odd chunks to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return pcm && data;
}

// An Ogg page whose first packet is a Vorbis identification header.
bool IsOggVorbis(std::span<const std::uint8_t> b) {
    if (b.size() < 27 + 7 || std::memcmp(b.data(), "OggS", 4) != 0) {
        return false;
    }
    // Byte 26 counts the one-byte entries of the segment table after the 27-byte header. With 1
    // entry the packet starts at byte 28.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    return packet + 7 <= b.size() && b[packet] == 1 &&
           std::memcmp(b.data() + packet + 1, "vorbis", 6) == 0;
}

// Scales 0..255 to the mixer's 0..128, rounding down: 200 gives 200 * 128 / 255 = 100.
int MixerVolume(int volume) {
    return volume * MIX_MAX_VOLUME / AudioSound::kMaxVolume;
}

} // namespace

AudioSound::AudioSound() {
    AudioSpeaker::Track(this, true);
}

AudioSound::~AudioSound() {
    DropChunk();
    AudioSpeaker::Track(this, false);
}

bool AudioSound::IsPlayableAudio(std::span<const std::uint8_t> bytes) {
    return IsPcmWave(bytes) || IsOggVorbis(bytes);
}

bool AudioSound::Load(int resourceId, int /*flags*/) {
    return LoadFromMemory(ProgramResources::Find(resourceId));
}

bool AudioSound::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    DropChunk();
    m_undecodable = false;
    if (!IsPlayableAudio(bytes)) {
        m_bytes.clear();
        return false;
    }
    m_bytes.assign(bytes.begin(), bytes.end());
    return true;
}

void AudioSound::SetVolume(int volume) {
    m_volume = std::clamp(volume, 0, kMaxVolume);
    if (m_chunk) {
        Mix_VolumeChunk(m_chunk, MixerVolume(m_volume));
    }
}

Mix_Chunk* AudioSound::Chunk(unsigned openCount) {
    if (m_chunk && m_chunkOpenCount == openCount) {
        return m_chunk;
    }
    DropChunk();
    if (m_bytes.empty() || m_undecodable) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    m_chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m_chunk) {
        // Remembered so that later plays do not repeat a decoding that failed; only LoadFromMemory
        // clears it.
        m_undecodable = true;
        return nullptr;
    }
    m_chunkOpenCount = openCount;
    // A newly decoded chunk does not know the volume set earlier, so it is applied again here.
    Mix_VolumeChunk(m_chunk, MixerVolume(m_volume));
    return m_chunk;
}

void AudioSound::DropChunk() {
    if (m_chunk) {
        Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
}
