// FileMapping: a whole file mapped read-only into memory, named by its device path.
//
// An empty file cannot be mapped, as on the device. The file must not shrink while it is mapped:
// reading a page past its new end stops the program. The archives beside the program never
// change while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class FileMapping {
public:
    FileMapping() = default;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping() { Close(); }

    // Releases the current mapping first. False for a refused path, a missing file, a folder or
    // an empty file.
    bool Open(std::u16string_view devicePath);
    void Close();

    bool IsOpen() const { return m_data != nullptr; }
    // Null while closed.
    const std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};
