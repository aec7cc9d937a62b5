// Greedy LZ77 with hash chains over 3-byte prefixes and one step of lazy matching.
#include "tools/LzCompressor.h"

#include <array>

namespace {

// Turns bytes into an escape byte followed by literals and back-references. Compress walks the
// input once; at each position it stops at, MatchFinder looks up earlier places with the same
// three-byte hash, and Saving decides whether a copy beats literals. Positions must enter the
// chains before a search but never beyond the searched position, or a match could point at itself.
// For example, "abcdabcdabcd" with escape 0 becomes 00, the four letters, then 00 08 04: copy 8
// bytes from 4 back.
constexpr int kHashBits = 15;
// Bounds the search on repetitive input, at the price of missing older matches.
constexpr int kMaxChain = 48;
constexpr std::uint32_t kMaxLength = 1u << 16;

std::size_t NumberSize(std::uint32_t v) {
    std::size_t n = 1;
    while (v >= 128) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte:
// 300 becomes 82 2C. Five groups hold any 32-bit value. NumberSize must agree with this length.
void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v != 0);
    while (n > 1) {
        out.push_back(groups[--n] | 0x80);
    }
    out.push_back(groups[0]);
}

std::uint32_t Hash(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

struct Match {
    std::uint32_t length = 0;
    std::uint32_t distance = 0;
};

// What a copy saves over writing its bytes as literals (escape bytes counted as two).
long Saving(const Match& m) {
    if (m.length == 0) {
        return 0;
    }
    // Every replaced byte counts as one. Length 4 at distance 10 saves 4 - 3 = 1, but at distance
    // 200 the distance takes two bytes and nothing is saved.
    return static_cast<long>(m.length) -
           static_cast<long>(1 + NumberSize(m.length) + NumberSize(m.distance));
}

class MatchFinder {
public:
    explicit MatchFinder(std::span<const std::uint8_t> data)
        : m_data(data), m_previous(data.size(), -1) {
        m_head.fill(-1);
    }

    // Adds every position before end to the chains.
    void InsertUpTo(std::size_t end) {
        // The last two positions have no full three-byte prefix, so they are never inserted.
        for (; m_inserted < end && m_inserted + 3 <= m_data.size(); ++m_inserted) {
            const std::uint32_t h = Hash(&m_data[m_inserted]);
            m_previous[m_inserted] = m_head[h];
            m_head[h] = static_cast<long>(m_inserted);
        }
    }

    Match Longest(std::size_t at) const {
        Match best;
        if (at + 3 > m_data.size()) {
            return best;
        }
        const std::size_t limit = std::min<std::size_t>(m_data.size() - at, kMaxLength);
        long candidate = m_head[Hash(&m_data[at])];
        for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
            const std::size_t from = static_cast<std::size_t>(candidate);
            std::uint32_t n = 0;
            // The match may run past the current position into bytes the copy itself produces: in
            // "aaaaaa", position 1 matches 5 bytes at distance 1.
            while (n < limit && m_data[from + n] == m_data[at + n]) {
                ++n;
            }
            const Match m{n, static_cast<std::uint32_t>(at - from)};
            // Hash collisions and matches too short to pay fail this test. Candidates come newest
            // first, so a tie keeps the nearer one.
            if (Saving(m) > Saving(best)) {
                best = m;
            }
            candidate = m_previous[from];
        }
        return best;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::array<long, 1 << kHashBits> m_head;
    std::vector<long> m_previous;
    std::size_t m_inserted = 0;
};

} // namespace

std::uint8_t LzCompressor::ChooseEscape(std::span<const std::uint8_t> data) {
    std::array<std::size_t, 256> counts{};
    for (std::uint8_t b : data) {
        ++counts[b];
    }
    int best = 0;
    for (int v = 1; v < 256; ++v) {
        if (counts[v] < counts[best]) {
            best = v;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> LzCompressor::Compress(std::span<const std::uint8_t> data) {
    return Compress(data, ChooseEscape(data));
}

std::vector<std::uint8_t> LzCompressor::Compress(std::span<const std::uint8_t> data,
                                                 std::uint8_t escape) {
    std::vector<std::uint8_t> out;
    if (data.empty()) {
        return out;
    }
    out.reserve(data.size() / 2 + 16);
    out.push_back(escape);
    MatchFinder finder(data);
    std::size_t i = 0;
    while (i < data.size()) {
        finder.InsertUpTo(i);
        Match m = finder.Longest(i);
        if (Saving(m) > 0) {
            // A longer copy one byte later is worth a literal now.
            finder.InsertUpTo(i + 1);
            const Match next = finder.Longest(i + 1);
            // With a saving of 2 now, the next position must save at least 4. Clearing the match
            // sends this byte out as a literal, and the next round finds the better copy again.
            if (Saving(next) > Saving(m) + 1) {
                m = Match{};
            }
        }
        if (Saving(m) > 0) {
            out.push_back(escape);
            PutNumber(out, m.length);
            PutNumber(out, m.distance);
            i += m.length;
            continue;
        }
        out.push_back(data[i]);
        // A zero after the escape marks a literal; a copy's length never starts with a zero byte,
        // so the two cannot be confused.
        if (data[i] == escape) {
            out.push_back(0);
        }
        ++i;
    }
    return out;
}
