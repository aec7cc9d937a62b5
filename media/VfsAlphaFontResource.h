// An alpha bitmap font from one archive entry, which becomes both its colour and its coverage;
// the strip is packed before its glyph table is read, and text is tinted when drawn.
#pragma once

#include "foundation/String.h"
#include "media/ImageResource.h"

class Vfs;

class VfsAlphaFontResource : public ImageResource {
public:
    VfsAlphaFontResource(Vfs* archive, const char16_t* name, const char16_t* characters);

    bool Load() override;

private:
    Vfs* m_archive;
    String m_name;
    String m_characters;
};
