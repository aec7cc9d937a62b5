// Reads the five archives from the program's folder.
#include "BuiltArchives.h"

#include "platform/DeviceFiles.h"

#include <stdexcept>

// Opens the five archives from the program's folder, insists that each is complete and keeps them
// by name for lookups. The first Get() does the loading, so a bad archive throws from there. Find
// leaves the choice of variant to the archive reader, while Bytes wants an exact match; Picture
// decodes what Bytes returns, and Bytes reads through Extract.
BuiltArchives::BuiltArchives() {
    DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    for (const char* name : {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
        auto archive = std::make_unique<Vfs>(Widen(name).c_str(), VfsVariant{});
        if (archive->GetState() != Vfs::State::Complete) {
            throw std::runtime_error(std::string(name) + " is missing or not well formed");
        }
        m_archives.emplace(name, std::move(archive));
    }
}

const BuiltArchives& BuiltArchives::Get() {
    // Built on the first call and shared afterwards. If the constructor throws, the static stays
    // unbuilt and the next call tries again.
    static const BuiltArchives archives;
    return archives;
}

const VfsEntry* BuiltArchives::Find(const std::string& archive, const std::string& name,
                                    VfsVariant screen) const {
    return Archive(archive).FindEntry(Widen(name).c_str(), screen);
}

std::vector<std::uint8_t> BuiltArchives::Extract(const std::string& archive,
                                                 const VfsEntry& entry) const {
    std::vector<std::uint8_t> bytes;
    if (!Archive(archive).Extract(entry, bytes)) {
        throw std::runtime_error("damaged entry " + Narrow(entry.Name()) + " in " + archive);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> BuiltArchives::Bytes(const std::string& archive,
                                                              const std::string& name,
                                                              VfsVariant variant) const {
    // Walks the entries and compares each one's own variant, because FindEntry would choose one to
    // suit a screen. No match gives nullopt, but a damaged match throws from Extract.
    for (const VfsEntry* e : Archive(archive).Entries()) {
        if (Narrow(e->Name()) == name && e->Variant() == variant) {
            return Extract(archive, *e);
        }
    }
    return std::nullopt;
}

std::optional<Bitmap> BuiltArchives::Picture(const std::string& archive, const std::string& name,
                                             VfsVariant variant) const {
    const auto bytes = Bytes(archive, name, variant);
    if (!bytes) {
        return std::nullopt;
    }
    return Bitmap::DecodeBmp(*bytes);
}

std::string BuiltArchives::Narrow(const String& name) {
    std::string narrow;
    // A null buffer gives an empty string. Each 16-bit unit is cut to one char, which keeps ASCII
    // intact.
    for (const char16_t* c = name.Buffer(); c && *c; ++c) {
        narrow.push_back(static_cast<char>(*c));
    }
    return narrow;
}

std::u16string BuiltArchives::Widen(const std::string& name) {
    return std::u16string(name.begin(), name.end());
}
