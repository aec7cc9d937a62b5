// Character sets; see CharacterSets.h.
#include "resources/art/CharacterSets.h"

namespace {

// Code page 1252, 0x80 to 0x9F; 0 marks the undefined positions, which keep their own code.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::u32string Ascii() {
    std::u32string s;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        s += c;
    }
    return s;
}

std::u32string CodePageHigh() {
    std::u32string s;
    for (char32_t c = 0x80; c <= 0xFF; ++c) {
        if (c < 0xA0) {
            s += kHighControls[c - 0x80] ? kHighControls[c - 0x80] : c;
        } else {
            s += c == 0xA0 ? U' ' : c;
        }
    }
    return s;
}

} // namespace

std::u32string CharacterSetC() {
    return Ascii() + U"_\u00AC\u00A6";
}

std::u32string CharacterSetB() {
    return Ascii() + U"_" + CodePageHigh();
}

std::u32string CharacterSetA() {
    std::u32string s = CharacterSetB();
    s.insert(s.begin() + 60, U'\\');
    return s;
}

bool IsBlankGlyph(char32_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xAD;
}
