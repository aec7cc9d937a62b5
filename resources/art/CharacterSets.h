// The character sets of the game's bitmap fonts: the order of the glyphs in each strip.
//
// Set C: printable ASCII (space to '~'), then '_', U+00AC and U+00A6 (98 characters; the
// battery label draws its icons with the last two).
// Set B: printable ASCII, '_', then code page 1252's positions 0x80 to 0xFF in order, its
// undefined positions as U+0081, U+008D, U+008F, U+0090 and U+009D and 0xA0 as a plain
// space (224 characters).
// Set A: set B with the backslash written twice (225 characters; glyphs 60 and 61 are both
// the backslash and every later glyph is one place further on).
#pragma once

#include <string>

std::u32string CharacterSetA();
std::u32string CharacterSetB();
std::u32string CharacterSetC();

// Characters drawn as nothing: the undefined code page positions and the soft hyphen.
bool IsBlankGlyph(char32_t c);
