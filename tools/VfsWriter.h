// Writes .vfs archives: version 1, an entry count, then each entry as a version 3 header
// (an unused first string, the name, stored and original sizes, hi-res, square and landscape
// flags) followed by its LZ77-compressed bytes.
//
// The program's lookup takes the first entry in file order that matches, trying the exact
// screen flags, then hi-res alone, then the name alone; so the portrait entry of a name and
// resolution is written before its square and landscape variants, whatever order the entries
// were added in.
#pragma once

#include "foundation/VfsVariant.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class VfsWriter {
public:
    // Throws std::invalid_argument for a name the archive cannot hold (empty, longer than
    // 255 bytes, or outside printable ASCII) and for a name and variant added twice.
    void Add(const std::string& name, VfsVariant variant, std::span<const std::uint8_t> data);

    std::vector<std::uint8_t> Serialise() const;
    // Throws std::runtime_error when the file cannot be written.
    void WriteFile(const std::string& path) const;

    std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string name;
        VfsVariant variant;
        std::uint32_t originalSize = 0;
        std::vector<std::uint8_t> stored;
    };

    std::vector<Entry> m_entries;
};
