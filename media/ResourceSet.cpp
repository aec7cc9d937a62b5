// Defining the slots of the skin resource set.
#include "media/ResourceSet.h"

#include "media/BlankImageResource.h"
#include "media/BlankKeyedImageResource.h"
#include "media/GameResourceSet.h"

ResourceSet& ResourceSet::Instance() {
    return GameResourceSet::Instance();
}

ResourceSet::ResourceSet() = default;

ResourceSet::~ResourceSet() {
    ResourceSet::FreeHelpPages();
}

void ResourceSet::FreeHelpPages() {
    m_helpPages.reset();
    m_helpPageCount = 0;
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
