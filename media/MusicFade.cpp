// MusicFade: start, then stepwise volume changes toward the target.
#include "media/MusicFade.h"

#include "media/Music.h"
#include "media/SoundManager.h"
#include "media/Speaker.h"

// Ramps a music volume frame by frame. The first Step sets the start volume, stops the playing
// music and starts this one; later Steps count frames and hand each new volume to the
// SoundManager. A true answer lets SoundManager::Update free the fade. A step below 1 becomes 1,
// so the volume keeps moving.
MusicFade::MusicFade(Music* music, int startVolume, int targetVolume, int step, int periodFrames,
                     bool loop)
    : m_music(music), m_startVolume(startVolume), m_targetVolume(targetVolume),
      m_step(step > 0 ? step : 1), m_periodFrames(periodFrames), m_volume(startVolume),
      m_loop(loop) {}

bool MusicFade::Step(SoundManager& sounds) {
    if (!m_started) {
        m_started = true;
        m_volume = m_startVolume;
        if (m_music != nullptr) {
            m_music->SetVolume(m_startVolume);
            sounds.StopMusics();
            if (m_loop) {
                sounds.PlayMusicLooped(*m_music);
            } else if (!sounds.IsSoundOff() && sounds.GetSpeaker() != nullptr) {
                sounds.GetSpeaker()->PlayMusic(*m_music);
            }
        }
        return m_volume == m_targetVolume;
    }
    // With a period of 2, two calls only count and the third moves the volume.
    if (++m_frames <= m_periodFrames) {
        return false;
    }
    m_frames = 0;
    if (m_volume < m_targetVolume) {
        // The clamp makes the final equality reachable: 0 to 10 by 4 gives 4, 8, 10.
        m_volume = m_volume + m_step < m_targetVolume ? m_volume + m_step : m_targetVolume;
    } else if (m_volume > m_targetVolume) {
        m_volume = m_volume - m_step > m_targetVolume ? m_volume - m_step : m_targetVolume;
    }
    sounds.SetMusicsVolume(m_volume);
    return m_volume == m_targetVolume;
}
