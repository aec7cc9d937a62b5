// An alpha image from two archive entries: the colour picture and its coverage picture. Not
// tintable.
#pragma once

#include "foundation/String.h"
#include "media/ImageResource.h"

class Vfs;

class VfsAlphaImageResource : public ImageResource {
public:
    VfsAlphaImageResource(Vfs* archive, const char16_t* colourName, const char16_t* alphaName);

    bool Load() override;

private:
    Vfs* m_archive;
    String m_colourName;
    String m_alphaName;
};
