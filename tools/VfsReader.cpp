// Strict archive reader for the build's own checks.
#include "tools/VfsReader.h"

#include "foundation/Lz.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Parses a whole archive in the constructor and keeps its bytes, so that Find and Extract work
// from an index without parsing again. Cursor walks the bytes and checks what is left before each
// read, which turns a cut-off archive into an exception. Entries record offsets into the reader's
// own bytes, not pointers, and their compressed data is stepped over until Extract unpacks it.
class Cursor {
public:
    explicit Cursor(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Lowest byte first: 01 02 00 00 reads as 513.
            v |= static_cast<std::uint32_t>(m_bytes[m_at + k]) << (8 * k);
        }
        m_at += 4;
        return v;
    }
    std::uint8_t U8() {
        Need(1);
        return m_bytes[m_at++];
    }
    std::string String() {
        const std::uint32_t n = U32();
        if (n > 255) {
            throw std::runtime_error("archive string longer than 255 bytes");
        }
        Need(n);
        std::string s(m_bytes.begin() + static_cast<long>(m_at),
                      m_bytes.begin() + static_cast<long>(m_at + n));
        m_at += n;
        return s;
    }
    void Skip(std::size_t n) {
        Need(n);
        m_at += n;
    }
    std::size_t At() const { return m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    void Need(std::size_t n) const {
        // m_at never passes the end, so this subtraction cannot wrap, whereas m_at + n could where
        // size_t is 32 bits.
        if (m_bytes.size() - m_at < n) {
            throw std::runtime_error("archive truncated");
        }
    }

    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

} // namespace

VfsReader::VfsReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {
    Cursor c(m_bytes);
    if (c.U32() != 1) {
        throw std::runtime_error("archive version is not 1");
    }
    const std::uint32_t count = c.U32();
    // Nothing is reserved from count, so a value that is too large just runs into the truncation
    // error.
    for (std::uint32_t k = 0; k < count; ++k) {
        Entry e;
        const std::uint32_t version = c.U32();
        if (version < 1 || version > 3) {
            throw std::runtime_error("entry version is not 1 to 3");
        }
        c.String();
        e.name = c.String();
        e.storedSize = c.U32();
        e.originalSize = c.U32();
        // A version 1 entry has no flag bytes and version 2 only this one; flags that are not read
        // keep their defaults.
        if (version >= 2) {
            e.variant.hiRes = c.U8() != 0;
        }
        if (version >= 3) {
            e.variant.square = c.U8() != 0;
            e.variant.landscape = c.U8() != 0;
        }
        // Taken before the skip, which also proves that storedSize bytes are there for Extract.
        e.offset = c.At();
        c.Skip(e.storedSize);
        m_entries.push_back(std::move(e));
    }
    if (!c.AtEnd()) {
        throw std::runtime_error("archive has bytes after its last entry");
    }
}

VfsReader VfsReader::FromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    return VfsReader(std::move(bytes));
}

const VfsReader::Entry* VfsReader::Find(const std::string& name, VfsVariant screen) const {
    for (const Entry& e : m_entries) {
        if (e.name == name && e.variant == screen) {
            return &e;
        }
    }
    // Resolution outranks shape: a request for hi-res square, with only low-res square and hi-res
    // portrait present, gets the portrait here.
    for (const Entry& e : m_entries) {
        if (e.name == name && e.variant.hiRes == screen.hiRes) {
            return &e;
        }
    }
    for (const Entry& e : m_entries) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// The entry must come from this reader, since its offset counts from the start of m_bytes.
std::vector<std::uint8_t> VfsReader::Extract(const Entry& entry) const {
    std::vector<std::uint8_t> out(entry.originalSize);
    if (!DecompressLz(m_bytes.data() + entry.offset, out.data(), entry.storedSize,
                      entry.originalSize)) {
        throw std::runtime_error("damaged entry " + entry.name);
    }
    return out;
}
