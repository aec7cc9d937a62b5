// A small additive synthesiser for the game's sound effects: mono float samples in -1..1 at
// a fixed rate, built from enveloped partials and filtered noise, with no aliasing (every
// partial stays below the Nyquist frequency).
#pragma once

#include <vector>

struct Partial {
    double ratio = 1.0;     // frequency as a multiple of the note's
    double amplitude = 1.0; // relative to the note's
    double decay = 0.0;     // extra exponential decay per second
};

struct Note {
    double start = 0.0;     // seconds
    double duration = 0.1;  // seconds, release included
    double frequency = 440; // Hz at the start
    double glideTo = 0.0;   // Hz at the end, 0 for none (exponential glide)
    double amplitude = 0.5;
    double attack = 0.004; // seconds
    double decay = 8.0;    // exponential decay per second after the attack
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // fraction of the frequency
    std::vector<Partial> partials = {Partial{}};
};

class Synth {
public:
    Synth(int sampleRate, double seconds);

    void Add(const Note& note);
    // Noise burst through a one-pole low-pass; cutoff in Hz.
    void AddNoise(double start, double duration, double amplitude, double cutoff, double decay);
    // Scales so the largest magnitude equals peak, then fades the last few ms to silence.
    void Normalise(double peak);

    int SampleRate() const { return m_rate; }
    const std::vector<float>& Samples() const { return m_samples; }

private:
    int m_rate;
    std::vector<float> m_samples;
};
