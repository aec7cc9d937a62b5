// The archives the build wrote into the program's folder, read once for all tests through the
// program's own archive reader.
#pragma once

#include "foundation/Vfs.h"
#include "tools/Bitmap.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BuiltArchives {
public:
    // Throws std::runtime_error when an archive is missing or not exactly well formed.
    static const BuiltArchives& Get();

    Vfs& Archive(const std::string& name) const { return *m_archives.at(name); }
    // The program's choice of entry for the screen, or null.
    const VfsEntry* Find(const std::string& archive, const std::string& name,
                         VfsVariant screen) const;
    // Throws std::runtime_error when the entry's stream is damaged.
    std::vector<std::uint8_t> Extract(const std::string& archive, const VfsEntry& entry) const;
    // The entry written for exactly this variant, decoded; empty when there is none.
    std::optional<Bitmap> Picture(const std::string& archive, const std::string& name,
                                  VfsVariant variant) const;
    std::optional<std::vector<std::uint8_t>>
    Bytes(const std::string& archive, const std::string& name, VfsVariant variant) const;

    // Archive names are printable ASCII (the writer allows nothing else).
    static std::string Narrow(const String& name);
    static std::u16string Widen(const std::string& name);

private:
    BuiltArchives();
    std::map<std::string, std::unique_ptr<Vfs>> m_archives;
};
