// Reads back .vfs archives that the build wrote, to check them and to draw the contact sheet.
// Unlike the program's reader it rejects anything that is not well formed, with a message.
#pragma once

#include "tools/VfsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class VfsReader {
public:
    struct Entry {
        std::string name;
        VfsVariant variant;
        std::uint32_t storedSize = 0;
        std::uint32_t originalSize = 0;
        std::size_t offset = 0;
    };

    // Throws std::runtime_error for a truncated or malformed archive.
    explicit VfsReader(std::vector<std::uint8_t> bytes);
    static VfsReader FromFile(const std::string& path);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The program's choice for a screen: exact flags, then hi-res alone, then the name alone.
    const Entry* Find(const std::string& name, VfsVariant screen) const;
    // Throws std::runtime_error when the entry's stream is damaged.
    std::vector<std::uint8_t> Extract(const Entry& entry) const;

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<Entry> m_entries;
};
