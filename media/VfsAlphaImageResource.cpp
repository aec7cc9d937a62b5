// Loading an alpha image from its two archive entries.
#include "media/VfsAlphaImageResource.h"

#include "media/AlphaImage.h"

#include <new>

// Makes an AlphaImage and fills it from the colour and coverage entries. True means only that the
// image object was made and stored; the outcome of reading the entries is not passed on.
VfsAlphaImageResource::VfsAlphaImageResource(Vfs* archive, const char16_t* colourName,
                                             const char16_t* alphaName)
    : m_archive(archive), m_colourName(colourName), m_alphaName(alphaName) {}

bool VfsAlphaImageResource::Load() {
    AlphaImage* image = new (std::nothrow) AlphaImage;
    if (!image) {
        return false;
    }
    Store(image);
    if (m_archive) {
        image->LoadPairFromVfs(*m_archive, m_colourName, m_alphaName);
    }
    return true;
}
