// Additive synthesis; see Synth.h.
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// Mixes notes and noise bursts into one mono float buffer whose length is fixed at construction.
// Add and AddNoise sum onto what is already there, so sounds may overlap in time, and whatever
// runs past the end is cut off. Normalise rescales the whole mix and fades its tail, so it belongs
// after the last of them.
Synth::Synth(int sampleRate, double seconds)
    : m_rate(sampleRate), m_samples(static_cast<std::size_t>(seconds * sampleRate), 0.0f) {}

void Synth::Add(const Note& note) {
    const auto first = static_cast<std::size_t>(note.start * m_rate);
    const auto count = static_cast<std::size_t>(note.duration * m_rate);
    const double nyquist = 0.5 * m_rate;
    const double release = std::min(0.006, note.duration / 4);
    std::vector<double> phase(note.partials.size(), 0.0);
    for (std::size_t n = 0; n < count && first + n < m_samples.size(); ++n) {
        const double t = static_cast<double>(n) / m_rate;
        double f = note.frequency;
        if (note.glideTo > 0) {
            // Halfway through a glide from 440 to 880 Hz this gives 440 * 2^0.5, about 622 Hz.
            f *= std::pow(note.glideTo / note.frequency, t / note.duration);
        }
        if (note.vibratoDepth > 0) {
            f *= 1.0 + note.vibratoDepth * std::sin(2 * std::numbers::pi * note.vibratoRate * t);
        }
        // With an attack of 0 the division is never reached.
        double env = t < note.attack ? t / note.attack : std::exp(-note.decay * (t - note.attack));
        const double left = note.duration - t;
        if (left < release) {
            env *= left / release;
        }
        double v = 0;
        for (std::size_t k = 0; k < note.partials.size(); ++k) {
            const Partial& p = note.partials[k];
            const double pf = f * p.ratio;
            // Phase is accumulated rather than computed from t, so glide and vibrato bend the
            // pitch without jumps; it advances even while the partial is muted below.
            phase[k] += 2 * std::numbers::pi * pf / m_rate;
            if (pf < nyquist * 0.9) {
                v += p.amplitude * std::exp(-p.decay * t) * std::sin(phase[k]);
            }
        }
        m_samples[first + n] += static_cast<float>(note.amplitude * env * v);
    }
}

void Synth::AddNoise(double start, double duration, double amplitude, double cutoff, double decay) {
    const auto first = static_cast<std::size_t>(start * m_rate);
    const auto count = static_cast<std::size_t>(duration * m_rate);
    const double a = 1.0 - std::exp(-2 * std::numbers::pi * cutoff / m_rate);
    std::uint32_t state = 0x9E3779B9u; // fixed seed: the build is reproducible
    double low = 0;
    for (std::size_t n = 0; n < count && first + n < m_samples.size(); ++n) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits map to -1 up to just below 1.
        const double white = static_cast<double>(state >> 8) / (1 << 23) - 1.0;
        low += a * (white - low);
        const double t = static_cast<double>(n) / m_rate;
        m_samples[first + n] += static_cast<float>(amplitude * std::exp(-decay * t) * low);
    }
}

void Synth::Normalise(double peak) {
    float largest = 0;
    for (float s : m_samples) {
        largest = std::max(largest, std::fabs(s));
    }
    // A silent buffer has no peak to divide by and stays as it is.
    if (largest > 0) {
        const auto scale = static_cast<float>(peak / largest);
        for (float& s : m_samples) {
            s *= scale;
        }
    }
    // 5 ms, which is 220 samples at 44100 Hz, or the whole buffer if that is shorter; the last
    // sample becomes exactly 0.
    const std::size_t fade = std::min<std::size_t>(m_samples.size(), m_rate / 200);
    for (std::size_t n = 0; n < fade; ++n) {
        m_samples[m_samples.size() - 1 - n] *= static_cast<float>(n) / fade;
    }
}
