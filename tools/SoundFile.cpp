// WAVE and Ogg Vorbis encoding and inspection; see SoundFile.h.
#include "tools/SoundFile.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Converts float samples to WAVE or Ogg Vorbis bytes in memory, and reads either format back to
// report rate, channels, frame count and peak level. The Put helpers, U16 and U32 handle
// little-endian fields byte by byte, so the host's byte order does not matter. Vorbis decoding
// pulls its input through ReadMemory, whose position lives in a MemorySource that must outlast the
// decoder. The encoders write mono only, while the readers accept several channels.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (; *tag != 0; ++tag) {
        out.push_back(static_cast<std::uint8_t>(*tag));
    }
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Does no bounds check: the caller must ensure that four bytes exist at this offset. The top byte
// is widened to unsigned before its shift so that it cannot land in a sign bit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Clamping first keeps loud samples from wrapping round. The scale is symmetric: 1 gives 32767, -1
// gives -32767, and 0.5 gives 16384 after rounding.
std::int16_t ToPcm(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

// Memory source for vorbisfile.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Follows the fread contract: it returns whole items, and 0 at the end of the data tells
// vorbisfile that the stream is over.
std::size_t ReadMemory(void* ptr, std::size_t size, std::size_t n, void* source) {
    auto* m = static_cast<MemorySource*>(source);
    const std::size_t want = size * n;
    const std::size_t got = std::min(want, m->bytes.size() - m->at);
    std::memcpy(ptr, m->bytes.data() + m->at, got);
    m->at += got;
    return size ? got / size : 0;
}

} // namespace

std::vector<std::uint8_t> SoundFile::EncodeWave(std::span<const float> samples, int sampleRate) {
    std::vector<std::uint8_t> out;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size, so it is the 44-byte header less 8,
    // plus the data.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVEfmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample: one channel of two bytes.
    PutU32(out, static_cast<std::uint32_t>(sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (float s : samples) {
        PutU16(out, static_cast<std::uint16_t>(ToPcm(s)));
    }
    return out;
}

std::vector<std::uint8_t> SoundFile::EncodeVorbis(std::span<const float> samples, int sampleRate,
                                                  float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orvilane sound synthesiser");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4F52564C); // fixed serial: the build is reproducible

    std::vector<std::uint8_t> out;
    ogg_page page;
    // A page points into the stream's own storage, which later calls reuse, so its bytes are
    // copied out at once.
    auto putPage = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // Decoders need the three headers in this order: identification, comments, codebooks.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces out a partly filled page, so that audio starts on a fresh page as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        putPage(page);
    }

    constexpr std::size_t kChunk = 1024;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            // Writing zero samples marks the end of input; the encoder then flushes its remaining
            // blocks and flags the last packet. 2500 samples go in as 1024, 1024, 452 and then
            // this call.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<long>(at),
                      samples.begin() + static_cast<long>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder holds samples back until it can form a block, so a chunk may yield no block
        // or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    putPage(page);
                    // The loop ends on the page flagged as last, not when the samples run out,
                    // because audio is still buffered then.
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    // The block and the encoder state refer to structures set up before them, so teardown runs in
    // reverse.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

SoundInfo SoundFile::ReadWave(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("not a RIFF WAVE file");
    }
    SoundInfo info;
    int bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        // The loop condition guarantees 8 bytes here, so the subtraction cannot wrap, and a huge
        // size cannot overflow as it could in a sum.
        if (size > b.size() - at - 8) {
            throw std::runtime_error("WAVE chunk runs past the end of the file");
        }
        const std::size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (U16(b, body) != 1) {
                throw std::runtime_error("WAVE data is not PCM");
            }
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format has to come first, since the frame count below divides by its channels.
            if (!haveFormat || bits != 16 || info.channels < 1) {
                throw std::runtime_error("WAVE data before a 16-bit PCM format chunk");
            }
            // 4000 bytes of stereo make 1000 frames.
            info.frames = static_cast<long>(size / (2 * info.channels));
            for (std::size_t k = 0; k + 1 < size; k += 2) {
                const auto s = static_cast<std::int16_t>(U16(b, body + k));
                // Peak covers all channels. Dividing by 32768 maps the lowest sample to exactly 1,
                // while 32767 stays just below it.
                info.peak = std::max(info.peak, std::abs(s / 32768.0));
            }
            return info;
        }
        // Chunks start on even offsets: a 5-byte body is followed by one padding byte that its
        // size does not count.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("WAVE file has no data chunk");
}

SoundInfo SoundFile::ReadVorbis(std::span<const std::uint8_t> bytes) {
    MemorySource source{bytes};
    // Without a seek callback the stream is read strictly forwards; without a close callback the
    // source stays the caller's.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        throw std::runtime_error("not an Ogg Vorbis stream");
    }
    const vorbis_info* vi = ov_info(&file, -1);
    SoundInfo info;
    info.sampleRate = static_cast<int>(vi->rate);
    info.channels = vi->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) {
            break;
        }
        // Gaps in the data are reported as negative values too, so they are refused rather than
        // skipped.
        if (n < 0) {
            ov_clear(&file);
            throw std::runtime_error("damaged Ogg Vorbis stream");
        }
        for (int c = 0; c < info.channels; ++c) {
            for (long k = 0; k < n; ++k) {
                // Decoded floats are not clamped, so the peak can exceed 1.
                info.peak = std::max(info.peak, static_cast<double>(std::fabs(pcm[c][k])));
            }
        }
        info.frames += n;
    }
    ov_clear(&file);
    return info;
}
