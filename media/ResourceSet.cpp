// Defining the slots of the skin resource set.
#include "media/ResourceSet.h"

#include "foundation/Vfs.h"
#include "media/BlankImageResource.h"
#include "media/BlankKeyedImageResource.h"
#include "media/GameResourceSet.h"
#include "media/VfsAlphaFontResource.h"
#include "media/VfsAlphaImageResource.h"
#include "media/VfsFontResource.h"
#include "media/VfsKeyedImageResource.h"

// Turns descriptions of images and fonts into resource objects and stores them in slots. Each
// Define method allocates one resource and passes it to ResourceSlot::Set, which takes ownership.
// The help pages are a separate array sized from an archive; LoadHelpPages builds it and fills it
// through DefineVfsImage. References bound to help page resources must be gone before the pages
// are freed or loaded again.
ResourceSet& ResourceSet::Instance() {
    return GameResourceSet::Instance();
}

ResourceSet::ResourceSet() = default;

ResourceSet::~ResourceSet() {
    // A virtual call in a destructor does not reach a derived override; the qualified name makes
    // that plain.
    ResourceSet::FreeHelpPages();
}

void ResourceSet::LoadHelpPages(Vfs& archive) {
    FreeHelpPages();
    const int count = archive.Count();
    m_helpPages = std::make_unique<ResourceSlot[]>(static_cast<std::size_t>(count));
    // An archive with no entries gives a count of 0 and skips the loop, so no page index is valid.
    m_helpPageCount = count;
    for (int i = 1; i <= count; ++i) {
        // File names count from 1 and slots from 0: with 3 entries, help001.jpg goes to page 0 and
        // help003.jpg to page 2. The formatted buffer is a temporary that lasts only for this
        // call, so the name has to be copied.
        DefineVfsImage(HelpPage(i - 1), &archive, FormatAscii("help%03d.jpg", i).Buffer());
    }
}

void ResourceSet::FreeHelpPages() {
    m_helpPages.reset();
    m_helpPageCount = 0;
}

bool ResourceSet::DefineVfsKeyedImage(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                                      std::uint32_t colourKey) {
    slot.Set(new VfsKeyedImageResource(archive, name, colourKey));
    return true;
}

bool ResourceSet::DefineVfsImage(ResourceSlot& slot, Vfs* archive, const char16_t* name) {
    slot.Set(new VfsImageResource(archive, name));
    return true;
}

bool ResourceSet::DefineBlankKeyedImage(ResourceSlot& slot, int width, int height,
                                        std::uint32_t colourKey) {
    slot.Set(new BlankKeyedImageResource(width, height, colourKey));
    return true;
}

bool ResourceSet::DefineBlankImage(ResourceSlot& slot, int width, int height) {
    slot.Set(new BlankImageResource(width, height));
    return true;
}

bool ResourceSet::DefineVfsAlphaImage(ResourceSlot& slot, Vfs* archive, const char16_t* colourName,
                                      const char16_t* alphaName) {
    slot.Set(new VfsAlphaImageResource(archive, colourName, alphaName));
    return true;
}

bool ResourceSet::DefineVfsFont(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                                std::uint32_t colourKey, const char16_t* characters) {
    // The constructor takes the characters before the colour key, the reverse of this method's
    // parameters.
    slot.Set(new VfsFontResource(archive, name, characters, colourKey));
    return true;
}

bool ResourceSet::DefineVfsAlphaFont(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                                     const char16_t* characters) {
    slot.Set(new VfsAlphaFontResource(archive, name, characters));
    return true;
}
