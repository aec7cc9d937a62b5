// MusicFade: one music volume ramp that SoundManager::Update steps once a frame.
//
// The first step starts the music at the start volume; after that the volume moves one step
// toward the target every period + 1 frames, never past it. The game installs no fade; the
// record exists for the music side of the sound interfaces.
#pragma once

class Music;
class SoundManager;

class MusicFade {
public:
    // step > 0 in volume units; periodFrames >= 0. The music is not owned.
    MusicFade(Music* music, int startVolume, int targetVolume, int step, int periodFrames,
              bool loop);

    // One frame; true once the volume has reached the target.
    bool Step(SoundManager& sounds);

    int Volume() const { return m_volume; }

private:
    Music* m_music;
    int m_startVolume;
    int m_targetVolume;
    int m_step;
    int m_periodFrames;
    int m_volume;
    int m_frames = 0;
    bool m_started = false;
    bool m_loop;
};
