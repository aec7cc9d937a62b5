// Loading a keyed font: the strip, its key, then the glyph table from its marker row.
#include "media/VfsFontResource.h"

#include "media/PlainImage.h"

#include <new>

VfsFontResource::VfsFontResource(Vfs* archive, const char16_t* name, const char16_t* characters,
                                 std::uint32_t colourKey)
    : m_archive(archive), m_name(name), m_characters(characters), m_colourKey(colourKey) {}

bool VfsFontResource::Load() {
    PlainImage* font = new (std::nothrow) PlainImage;
    if (!font) {
        return false;
    }
    Store(font);
    if (m_archive) {
        font->LoadFromVfs(*m_archive, m_name);
    }
    font->SetColorKey(m_colourKey);
    font->SetCharset(m_characters);
    return true;
}
