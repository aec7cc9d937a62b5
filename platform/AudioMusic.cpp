// Music streams: checked like sound effects, opened by the mixer on demand.
#include "platform/AudioMusic.h"

#include "platform/AudioSpeaker.h"
#include "platform/ProgramResources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

// Keeps the raw bytes of a piece of music and opens a mixer stream over them when the speaker
// asks. The stream is reused while the speaker's open count stays the same and is opened anew for
// a later device. It reads m_bytes as it plays, so those bytes must not change or go away before
// DropStream.
AudioMusic::AudioMusic() {
    AudioSpeaker::Track(this, true);
}

AudioMusic::~AudioMusic() {
    DropStream();
    AudioSpeaker::Track(this, false);
}

bool AudioMusic::Load(int resourceId, int /*flags*/) {
    return LoadFromMemory(ProgramResources::Find(resourceId));
}

bool AudioMusic::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    // Comes before m_bytes is touched, since an open stream still reads from the old buffer.
    DropStream();
    if (!AudioSound::IsPlayableAudio(bytes)) {
        m_bytes.clear();
        return false;
    }
    m_bytes.assign(bytes.begin(), bytes.end());
    return true;
}

void AudioMusic::SetVolume(int volume) {
    m_volume = std::clamp(volume, 0, kMaxVolume);
}

_Mix_Music* AudioMusic::Stream(unsigned openCount) {
    if (m_stream && m_streamOpenCount == openCount) {
        return m_stream;
    }
    DropStream();
    if (m_bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    m_stream = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    m_streamOpenCount = openCount;
    return m_stream;
}

void AudioMusic::DropStream() {
    if (m_stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_stream);
        m_stream = nullptr;
    }
}
