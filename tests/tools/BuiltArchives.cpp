// Reads the five archives from the program's folder.
#include "BuiltArchives.h"

BuiltArchives::BuiltArchives() {
    for (const char* name : {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
        m_archives.emplace(name, VfsReader::FromFile(std::string(ORV_PROGRAM_DIR) + "/" + name));
    }
}

const BuiltArchives& BuiltArchives::Get() {
    static const BuiltArchives archives;
    return archives;
}

std::optional<std::vector<std::uint8_t>> BuiltArchives::Bytes(const std::string& archive,
                                                              const std::string& name,
                                                              VfsVariant variant) const {
    const VfsReader& r = Archive(archive);
    for (const VfsReader::Entry& e : r.Entries()) {
        if (e.name == name && e.variant == variant) {
            return r.Extract(e);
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
