// VfsEntry: one entry of an archive's directory: its name, the sizes of its compressed and
// expanded bytes, where the compressed bytes start in the archive file, and the screen variant
// it was made for. The archive reader checks every field when it reads the directory, so an
// entry's data always lies inside the file as it was then.
#pragma once

#include "foundation/Object.h"
#include "foundation/String.h"
#include "foundation/VfsVariant.h"

#include <cstdint>

class VfsEntry : public Object {
public:
    VfsEntry(const char16_t* name, std::uint32_t storedSize, std::uint32_t originalSize,
             std::int64_t dataOffset, VfsVariant variant)
        : m_name(name), m_storedSize(storedSize), m_originalSize(originalSize),
          m_dataOffset(dataOffset), m_variant(variant) {}

    const String& Name() const { return m_name; }
    std::uint32_t StoredSize() const { return m_storedSize; }
    std::uint32_t OriginalSize() const { return m_originalSize; }
    // Bytes from the start of the archive file.
    std::int64_t DataOffset() const { return m_dataOffset; }
    VfsVariant Variant() const { return m_variant; }

private:
    String m_name;
    std::uint32_t m_storedSize;
    std::uint32_t m_originalSize;
    std::int64_t m_dataOffset;
    VfsVariant m_variant;
};
