// FileReader: sequential little-endian reads from one file named relative to the program's
// folder (a name beginning with a backslash is a whole device path). The archive directory is
// read with it.
//
// The position counts the bytes consumed, skipped ones included. A read or skip that would pass
// the end of the file fails, leaves its variable as it was, still advances the position, and
// marks the reader failed: every later read fails too, so a reader of a truncated file learns so
// at the first value it cannot have.
#pragma once

#include "foundation/String.h"

#include <cstdint>
#include <cstdio>

class FileReader {
public:
    // Strings hold at most 255 bytes; the buffer keeps one more for the terminating NUL.
    static constexpr int kStringCapacity = 256;

    FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    // Closes the stream.
    virtual ~FileReader();

    // A 32-bit length n (0 to 255) and n bytes, widened by sign extension (0x80 to 0xFF become
    // U+FF80 to U+FFFF) up to the first NUL. A length outside 0 to 255 fails without reading on.
    virtual bool ReadString(char16_t (&out)[kStringCapacity]);
    virtual bool Read16(std::uint16_t& value);
    virtual bool Read32(std::uint32_t& value);
    virtual bool Read32(std::int32_t& value);
    virtual bool Read8(std::uint8_t& value);
    virtual void Close();
    virtual bool IsLoading() const { return m_loading; }
    // Opens the program's folder + name in mode "rb" and starts at position 0; false when it
    // cannot be opened or is no plain file.
    virtual bool Open(const String& name);
    // Moves n bytes on; a negative n fails.
    virtual bool Skip(std::int64_t n);
    virtual std::int64_t Tell() const { return m_position; }

    bool Failed() const { return m_failed; }
    // The open file's size in bytes.
    std::int64_t Size() const { return m_size; }
    const String& Path() const { return m_path; }

private:
    bool ReadBytes(std::uint8_t* bytes, std::int64_t count);

    bool m_loading = false;
    bool m_failed = false;
    std::FILE* m_stream = nullptr;
    std::int64_t m_position = 0;
    std::int64_t m_size = 0;
    String m_path;
};
