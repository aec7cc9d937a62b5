// The skin resource set: every skin image and bitmap font of the program in a numbered slot,
// defined once while the themes load and loaded on first use. The framework's 17 slots live
// here; the game's are added by GameResourceSet, the one set the program has.
//
// Destroyed help pages first, then the framework slots last to first; each slot deletes its
// reference and then its resource, which unloads the image.
#pragma once

#include "media/ResourceSlot.h"

#include <array>
#include <cstdint>
#include <memory>

class ResourceSet {
public:
    static constexpr int kFrameworkSlots = 17;

    // The program's one set (the game's), built on first use during static construction.
    static ResourceSet& Instance();

    ResourceSet();
    virtual ~ResourceSet();
    ResourceSet(const ResourceSet&) = delete;
    ResourceSet& operator=(const ResourceSet&) = delete;

    virtual void FreeHelpPages();
    // Each Define makes the recipe, hands it to the slot (deleting what the slot held) and
    // answers true. Colours are 0x00BBGGRR.
    virtual bool DefineBlankKeyedImage(ResourceSlot& slot, int width, int height,
                                       std::uint32_t colourKey);
    virtual bool DefineBlankImage(ResourceSlot& slot, int width, int height);

    // index 0 to 16.
    ResourceSlot& FrameworkSlot(int index) { return m_framework[static_cast<std::size_t>(index)]; }
    int HelpPageCount() const { return m_helpPageCount; }
    // index 0 to HelpPageCount() - 1.
    ResourceSlot& HelpPage(int index) { return m_helpPages[static_cast<std::size_t>(index)]; }

private:
    std::array<ResourceSlot, kFrameworkSlots> m_framework;
    std::unique_ptr<ResourceSlot[]> m_helpPages;
    int m_helpPageCount = 0;
};
