// Encodes synthesised sound as PCM WAVE (16-bit mono) or Ogg Vorbis, and reads either back
// to tell its rate, length and peak (for the build's checks and the tests).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SoundInfo {
    int sampleRate = 0;
    int channels = 0;
    long frames = 0;
    double peak = 0; // largest magnitude, 1.0 is full scale

    double Seconds() const { return sampleRate ? static_cast<double>(frames) / sampleRate : 0; }
};

class SoundFile {
public:
    static std::vector<std::uint8_t> EncodeWave(std::span<const float> samples, int sampleRate);
    // quality is libvorbisenc's VBR quality, -0.1 to 1.0.
    static std::vector<std::uint8_t> EncodeVorbis(std::span<const float> samples, int sampleRate,
                                                  float quality);

    // Throw std::runtime_error when the bytes are not a well-formed file of that kind.
    static SoundInfo ReadWave(std::span<const std::uint8_t> bytes);
    static SoundInfo ReadVorbis(std::span<const std::uint8_t> bytes);
};
