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

class Vfs;

class ResourceSet {
public:
    static constexpr int kFrameworkSlots = 17;

    // The program's one set (the game's), built on first use during static construction.
    static ResourceSet& Instance();

    ResourceSet();
    virtual ~ResourceSet();
    ResourceSet(const ResourceSet&) = delete;
    ResourceSet& operator=(const ResourceSet&) = delete;

    // One plain image slot per entry of the archive, page i from "help%03d.jpg" with i from 1.
    virtual void LoadHelpPages(Vfs& archive);
    virtual void FreeHelpPages();
    // Each Define makes the recipe, hands it to the slot (deleting what the slot held) and
    // answers true. Names and character sets are copied; the archive is referenced and must
    // outlive the slot (null gives images without a surface). Colours are 0x00BBGGRR.
    virtual bool DefineVfsKeyedImage(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                                     std::uint32_t colourKey);
    virtual bool DefineVfsImage(ResourceSlot& slot, Vfs* archive, const char16_t* name);
    virtual bool DefineBlankKeyedImage(ResourceSlot& slot, int width, int height,
                                       std::uint32_t colourKey);
    virtual bool DefineBlankImage(ResourceSlot& slot, int width, int height);
    virtual bool DefineVfsAlphaImage(ResourceSlot& slot, Vfs* archive, const char16_t* colourName,
                                     const char16_t* alphaName);
    virtual bool DefineVfsFont(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                               std::uint32_t colourKey, const char16_t* characters);
    virtual bool DefineVfsAlphaFont(ResourceSlot& slot, Vfs* archive, const char16_t* name,
                                    const char16_t* characters);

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
