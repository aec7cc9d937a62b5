// The speaker over SDL2_mixer. Every live sound and music is tracked so that closing the device
// first drops their mixer copies while the mixer still exists; nothing the mixer made outlives
// the device it was made for.
#include "platform/AudioSpeaker.h"

#include "platform/PlatformBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: a speaker or sound destroyed late in static destruction still finds them.
std::vector<AudioSound*>& LiveSounds() {
    static auto* sounds = new std::vector<AudioSound*>;
    return *sounds;
}

std::vector<AudioMusic*>& LiveMusics() {
    static auto* musics = new std::vector<AudioMusic*>;
    return *musics;
}

// Counts the real devices opened, so that a sound decoded for an earlier device is redone.
unsigned g_openCount = 0;
// Shared by all speakers: true while one of them holds the mixer device, which makes Open fail on
// another.
bool g_deviceInUse = false;

// Clamps to 0..max, then scales to the mixer's 0..128, rounding down: 100 of 255 gives 100 * 128 /
// 255 = 50.
int MixerVolume(int volume, int max) {
    return std::clamp(volume, 0, max) * MIX_MAX_VOLUME / max;
}

} // namespace

// Called from the constructor and destructor of AudioSound, so the list that Close walks names no
// destroyed sound.
void AudioSpeaker::Track(AudioSound* sound, bool alive) {
    auto& v = LiveSounds();
    if (alive) {
        v.push_back(sound);
    } else {
        v.erase(std::remove(v.begin(), v.end(), sound), v.end());
    }
}

void AudioSpeaker::Track(AudioMusic* music, bool alive) {
    auto& v = LiveMusics();
    if (alive) {
        v.push_back(music);
    } else {
        v.erase(std::remove(v.begin(), v.end(), music), v.end());
    }
}

AudioSpeaker::~AudioSpeaker() {
    Close();
}

void AudioSpeaker::SetBufferLength(int samples) {
    m_bufferLength = std::clamp(samples, 256, 16384);
}

bool AudioSpeaker::Open(int sampleRate, int bitsPerSample, bool stereo, int musicChannels,
                        int soundChannels) {
    // A speaker already open keeps its settings; the new arguments are not even checked.
    if (m_open) {
        return true;
    }
    if (sampleRate < 8000 || sampleRate > 192000 || (bitsPerSample != 8 && bitsPerSample != 16) ||
        musicChannels < 0 || musicChannels > 1 || soundChannels < 1 || soundChannels > 64) {
        return false;
    }
    if (PlatformBackend::Active().HasAudioDevice()) {
        if (g_deviceInUse || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        const Uint16 format = bitsPerSample == 16 ? AUDIO_S16SYS : AUDIO_U8;
        if (Mix_OpenAudio(sampleRate, format, stereo ? 2 : 1, m_bufferLength) != 0) {
            // SDL counts the starts of a subsystem, so the one made above is taken back when the
            // mixer cannot open.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(soundChannels);
        // Set after the channels are allocated, so that it reaches all of them. The mixer applies
        // this channel volume on top of each chunk's own.
        Mix_Volume(-1, MixerVolume(m_soundsVolume, AudioSound::kMaxVolume));
        Mix_VolumeMusic(MixerVolume(m_musicsVolume, AudioMusic::kMaxVolume));
        // From here on, chunks and streams made for an earlier device carry a different count and
        // are replaced when next played.
        ++g_openCount;
        g_deviceInUse = true;
        m_device = true;
    }
    m_open = true;
    m_suspended = false;
    m_musicChannels = musicChannels;
    m_soundChannels = soundChannels;
    return true;
}

void AudioSpeaker::Close() {
    if (!m_open) {
        return;
    }
    if (m_device) {
        // The order matters: playback stops before the chunks and streams it uses are freed, and
        // they are freed before Mix_CloseAudio takes the mixer away. DropChunk and DropStream
        // leave the lists alone, so the loops can walk them directly.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (AudioSound* s : LiveSounds()) {
            s->DropChunk();
        }
        for (AudioMusic* m : LiveMusics()) {
            m->DropStream();
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceInUse = false;
        m_device = false;
    }
    m_open = false;
    m_suspended = false;
}

int AudioSpeaker::PlaySound(AudioSound& sound, int /*flags*/) {
    if (!m_open || m_suspended || !sound.IsLoaded()) {
        return -1;
    }
    // Without a device nothing occupies a channel, so numbers are handed out in turn: with 16
    // channels 0 to 15, then 0 again. The sound is not decoded on this path.
    if (!m_device) {
        ++m_soundsStarted;
        const int channel = m_nextSilentChannel;
        m_nextSilentChannel = (m_nextSilentChannel + 1) % m_soundChannels;
        return channel;
    }
    Mix_Chunk* chunk = sound.Chunk(g_openCount);
    if (!chunk) {
        return -1;
    }
    int playing = 0, first = -1;
    for (int c = 0; c < m_soundChannels; ++c) {
        // Mix_GetChunk still gives the last chunk of a channel that has finished, so Mix_Playing
        // is needed to count only live plays.
        if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) {
            first = first < 0 ? c : first;
            ++playing;
        }
    }
    // At the limit, the play on the lowest channel number gives way, which need not be the oldest.
    // With a limit of 2 and plays on channels 3 and 5, channel 3 is halted.
    if (playing >= sound.MaxPlaybacks() && first >= 0) {
        Mix_HaltChannel(first);
    }
    // Mix_PlayChannel counts repeats after the first play: 0 plays once, -1 repeats until halted.
    const int loops = sound.Loop() ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    // Asking for channel -1 means any free one and fails when all are busy; the second try names
    // the channel just halted.
    if (channel < 0) {
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loops);
        }
    }
    if (channel >= 0) {
        ++m_soundsStarted;
    }
    return channel;
}

int AudioSpeaker::PlayMusic(AudioMusic& music, int /*flags*/) {
    if (!m_open || m_suspended || !music.IsLoaded() || m_musicChannels == 0) {
        return -1;
    }
    if (!m_device) {
        ++m_musicsStarted;
        return 0;
    }
    _Mix_Music* stream = music.Stream(g_openCount);
    if (!stream) {
        return -1;
    }
    // Both volumes count: each is scaled to 0..128 and their product is divided by 128. With both
    // at 128 of 255, each becomes 64 and the result is 64 * 64 / 128 = 32.
    Mix_VolumeMusic(MixerVolume(music.Volume(), AudioMusic::kMaxVolume) *
                    MixerVolume(m_musicsVolume, AudioMusic::kMaxVolume) / MIX_MAX_VOLUME);
    // Mix_PlayMusic counts whole plays, unlike Mix_PlayChannel, so 1 rather than 0 stands for
    // playing once.
    if (Mix_PlayMusic(stream, music.Loop() ? -1 : 1) != 0) {
        return -1;
    }
    ++m_musicsStarted;
    return 0;
}

// Mix_Playing(-1) counts the busy channels; paused ones are still among them.
int AudioSpeaker::PlayingChannelSounds() const {
    return m_device ? Mix_Playing(-1) : 0;
}

int AudioSpeaker::PlayingChannelMusics() const {
    return m_device && Mix_PlayingMusic() ? 1 : 0;
}

void AudioSpeaker::StopSounds() {
    if (m_device) {
        Mix_HaltChannel(-1);
    }
}

void AudioSpeaker::StopMusics() {
    if (m_device) {
        Mix_HaltMusic();
    }
}

void AudioSpeaker::PauseSounds() {
    if (m_device) {
        Mix_Pause(-1);
    }
}

void AudioSpeaker::PauseMusics() {
    if (m_device) {
        Mix_PauseMusic();
    }
}

void AudioSpeaker::UnpauseSounds() {
    if (m_device) {
        Mix_Resume(-1);
    }
}

void AudioSpeaker::UnpauseMusics() {
    if (m_device) {
        Mix_ResumeMusic();
    }
}

void AudioSpeaker::Suspend() {
    if (!m_open || m_suspended) {
        return;
    }
    m_suspended = true;
    PauseSounds();
    PauseMusics();
}

// Resumes all channels and the music, including what PauseSounds or PauseMusics had paused before
// Suspend.
void AudioSpeaker::Resume() {
    if (!m_open || !m_suspended) {
        return;
    }
    m_suspended = false;
    UnpauseSounds();
    UnpauseMusics();
}

void AudioSpeaker::SetSoundsVolume(int volume) {
    // Stored even without a device, so that the next Open can apply it.
    m_soundsVolume = std::clamp(volume, 0, AudioSound::kMaxVolume);
    if (m_device) {
        Mix_Volume(-1, MixerVolume(m_soundsVolume, AudioSound::kMaxVolume));
    }
}

void AudioSpeaker::SetMusicsVolume(int volume) {
    m_musicsVolume = std::clamp(volume, 0, AudioMusic::kMaxVolume);
    if (m_device) {
        Mix_VolumeMusic(MixerVolume(m_musicsVolume, AudioMusic::kMaxVolume));
    }
}
