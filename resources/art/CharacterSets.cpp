// Character sets; see CharacterSets.h.
#include "resources/art/CharacterSets.h"

#include "framework/CVxTheme.h"

namespace {

// The program's own sets, so the strips are drawn in exactly the order the fonts read them.
std::u32string Widen(const char16_t* text) {
    std::u32string s;
    for (; *text != 0; ++text) {
        s += static_cast<char32_t>(*text);
    }
    return s;
}

} // namespace

std::u32string CharacterSetC() {
    return Widen(CVxTheme::CharacterSetC());
}

std::u32string CharacterSetB() {
    return Widen(CVxTheme::CharacterSetB());
}

std::u32string CharacterSetA() {
    return Widen(CVxTheme::CharacterSetA());
}

bool IsBlankGlyph(char32_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xAD;
}
