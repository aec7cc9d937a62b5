// The archives the build wrote into the program's folder, read once for all tests.
#pragma once

#include "tools/Bitmap.h"
#include "tools/VfsReader.h"

#include <map>
#include <optional>
#include <string>

class BuiltArchives {
public:
    static const BuiltArchives& Get();

    const VfsReader& Archive(const std::string& name) const { return m_archives.at(name); }
    // The entry written for exactly this variant, decoded; empty when there is none.
    std::optional<Bitmap> Picture(const std::string& archive, const std::string& name,
                                  VfsVariant variant) const;
    std::optional<std::vector<std::uint8_t>>
    Bytes(const std::string& archive, const std::string& name, VfsVariant variant) const;

private:
    BuiltArchives();
    std::map<std::string, VfsReader> m_archives;
};
