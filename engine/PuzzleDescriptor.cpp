// Seed line and description of a puzzle.
#include "engine/PuzzleDescriptor.h"

namespace {

// Level letters C E R M H X (index 0 is Custom, 1..5 the levels), symmetry letters
// S V H Q N, pure letters P N.
constexpr char16_t kLetters[] = u"CERMHXSVHQNPN";

void AppendSeed(String& out, int32_t seed) {
    // The precision pads with zeros but never cuts: 4711 becomes 004711, while 12345678 keeps all
    // its digits.
    out.Append(FormatAscii("%.6d", static_cast<int>(seed)));
}

} // namespace

// The numbers returned are offsets into both kLetters and kSymmetryParts, so the three orders must
// change together.
int PuzzleDescriptor::Symmetry() const {
    if (m_point) {
        return 0;
    }
    if (m_vertical) {
        return 1;
    }
    if (m_horizontal) {
        return 2;
    }
    return m_quad ? 3 : 4;
}

void PuzzleDescriptor::WriteSeedLine(String& out) const {
    out.Clear();
    AppendSeed(out, m_seed);
    char16_t letters[4];
    // Custom is level 6 but its letter sits at index 0, because index 6 already starts the
    // symmetry letters. Any level outside 1..6 becomes a dot.
    letters[0] = m_level >= 1 && m_level <= 5 ? kLetters[m_level]
                 : m_level == kCustom         ? kLetters[0]
                                              : u'.';
    // Symmetry letters fill indexes 6..10: vertical gives 6 + 1 = 7, the V.
    letters[1] = kLetters[6 + Symmetry()];
    letters[2] = m_pure ? kLetters[11] : kLetters[12];
    letters[3] = 0;
    out.Append(letters);
}

void PuzzleDescriptor::Describe(String& out, uint32_t& colour) const {
    static constexpr const char16_t* kLevelNames[] = {
        u" / Easy", u" / Regular", u" / Medium", u" / Hard", u" / Extreme", u" / Custom",
    };
    static constexpr uint32_t kLevelColours[] = {
        0x64FF64, 0x64FFAF, 0x64FFFF, 0x64AFFF, 0x6464FF, 0xC8C8C8,
    };
    static constexpr const char16_t* kSymmetryParts[] = {
        u" / S", u" / V", u" / H", u" / Q", u" / NS",
    };
    out.Assign(u"V2.00");
    if (m_level >= kEasy && m_level <= kCustom) {
        // These tables start at Easy, so they are indexed by level - 1, unlike kLetters. Extreme
        // reads index 4, 0x6464FF, which is mostly red in BBGGRR order.
        out.Append(kLevelNames[m_level - 1]);
        colour = kLevelColours[m_level - 1];
    }
    if (m_level == kCustom) {
        return;
    }
    out.Append(u" / ");
    AppendSeed(out, m_seed);
    out.Append(kSymmetryParts[Symmetry()]);
    out.Append(m_pure ? u" / P" : u" / NP");
}

void PuzzleDescriptor::SetLevel(int32_t level) {
    if (level >= kEasy && level <= kCustom) {
        m_level = level;
    }
}
