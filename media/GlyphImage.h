// An image that can also serve as a bitmap font: a character set and one glyph rectangle per
// character, read from the marker row of its strip. Never made by itself; plain and alpha
// images derive from it.
#pragma once

#include "media/Image.h"

class GlyphImage : public Image {
public:
    GlyphImage() = default;
};
