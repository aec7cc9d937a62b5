// FileReader: bounded reads from a C stream; see FileReader.h for the failure rule.
#include "foundation/FileReader.h"

#include "platform/DeviceFiles.h"

#include <sys/stat.h>

#include <string>

// Reads one regular file from front to back, checking each request against the size taken at Open.
// The typed reads all go through ReadBytes, which with Skip keeps the position and the sticky
// failure mark; only another Open clears that mark. Close drops the stream but leaves position and
// size readable, and any later read fails for want of a stream.
FileReader::FileReader() = default;

FileReader::~FileReader() {
    Close();
}

bool FileReader::Open(const String& name) {
    Close();
    m_loading = true;
    m_failed = false;
    m_position = 0;
    m_size = 0;
    const std::u16string path =
        DeviceFiles::ResolveProgramPath(name.Buffer() ? name.Buffer() : u"");
    m_path.Assign(path.c_str());
    m_stream = DeviceFiles::Open(path, "rb");
    if (!m_stream) {
        return false;
    }
    struct stat info {};
    // The size bounds every later read, so it must come from a regular file.
    if (::fstat(fileno(m_stream), &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return false;
    }
    m_size = info.st_size;
    return true;
}

void FileReader::Close() {
    if (m_stream) {
        std::fclose(m_stream);
    }
    m_stream = nullptr;
}

bool FileReader::ReadBytes(std::uint8_t* bytes, std::int64_t count) {
    const bool fits = !m_failed && m_stream && count <= m_size - m_position;
    // Advances even when the read fails. Once the position is past the end, the remainder is
    // negative and no count fits.
    m_position += count;
    // The fits test comes first, so fread never sees a null stream.
    if (!fits || std::fread(bytes, 1, static_cast<std::size_t>(count), m_stream) !=
                     static_cast<std::size_t>(count)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool FileReader::Read8(std::uint8_t& value) {
    std::uint8_t b = 0;
    if (!ReadBytes(&b, 1)) {
        return false;
    }
    value = b;
    return true;
}

bool FileReader::Read16(std::uint16_t& value) {
    std::uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        return false;
    }
    value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool FileReader::Read32(std::uint32_t& value) {
    std::uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        return false;
    }
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit when shifted by 24.
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool FileReader::Read32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!Read32(bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool FileReader::ReadString(char16_t (&out)[kStringCapacity]) {
    std::int32_t length = 0;
    if (!Read32(length)) {
        return false;
    }
    // Checked before any text is read, so the largest length, 255, still leaves out[255] for the
    // NUL.
    if (length < 0 || length >= kStringCapacity) {
        m_failed = true;
        return false;
    }
    std::uint8_t bytes[kStringCapacity];
    // Consumes all the bytes even if a NUL comes early: length 5 with "ab", NUL, "cd" yields "ab"
    // and moves the position 9 bytes, length field included.
    if (!ReadBytes(bytes, length)) {
        return false;
    }
    int i = 0;
    for (; i < length && bytes[i] != 0; ++i) {
        out[i] = static_cast<char16_t>(static_cast<std::int8_t>(bytes[i]));
    }
    out[i] = u'\0';
    return true;
}

bool FileReader::Skip(std::int64_t n) {
    const bool fits = !m_failed && m_stream && n >= 0 && n <= m_size - m_position;
    if (n > 0) {
        m_position += n;
    }
    // Seeks to the absolute position, so stream and counter agree. Landing exactly on the end is
    // allowed.
    if (!fits || std::fseek(m_stream, static_cast<long>(m_position), SEEK_SET) != 0) {
        m_failed = true;
        return false;
    }
    return true;
}
