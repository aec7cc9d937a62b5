// Loading an alpha font: the strip, the packing that marks every glyph, then the glyph table.
#include "media/VfsAlphaFontResource.h"

#include "media/AlphaImage.h"

#include <new>

VfsAlphaFontResource::VfsAlphaFontResource(Vfs* archive, const char16_t* name,
                                           const char16_t* characters)
    : m_archive(archive), m_name(name), m_characters(characters) {}

bool VfsAlphaFontResource::Load() {
    AlphaImage* font = new (std::nothrow) AlphaImage;
    if (!font) {
        return false;
    }
    Store(font);
    if (m_archive) {
        font->LoadFromVfs(*m_archive, m_name);
    }
    font->PackGlyphStrip(true);
    font->SetCharset(m_characters);
    return true;
}
