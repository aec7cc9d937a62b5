// MappedFile: a whole file mapped read-only. A name that does not begin with a backslash names
// a file in the program's folder. The archive reader serves entry data from one.
#pragma once

#include "platform/FileMapping.h"

#include <cstddef>
#include <cstdint>

class MappedFile {
public:
    // Releases an existing mapping first; false, keeping none, when the file cannot be mapped.
    bool Open(const char16_t* name);
    void Close() { m_mapping.Close(); }

    bool IsOpen() const { return m_mapping.IsOpen(); }
    // Start and end of the view; both null while nothing is mapped.
    const std::uint8_t* Start() const { return m_mapping.Data(); }
    const std::uint8_t* End() const { return m_mapping.Data() + m_mapping.Size(); }
    std::size_t Size() const { return m_mapping.Size(); }

private:
    FileMapping m_mapping;
};
