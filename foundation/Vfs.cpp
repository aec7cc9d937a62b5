// Vfs: the bounded directory reader and the three-pass lookup; see Vfs.h for the layout.
#include "foundation/Vfs.h"

#include "foundation/FileReader.h"
#include "foundation/Lz.h"

namespace {

// One entry header, its compressed bytes skipped; null when it is damaged.
VfsEntry* ReadEntry(FileReader& reader) {
    std::int32_t version = 0;
    if (!reader.Read32(version) || version < 1 || version > 3) {
        return nullptr;
    }
    // The unused string still has to be read, to bring the reader to the name after it.
    char16_t unused[FileReader::kStringCapacity];
    char16_t name[FileReader::kStringCapacity];
    std::int32_t storedSize = 0;
    std::int32_t originalSize = 0;
    if (!reader.ReadString(unused) || !reader.ReadString(name) || !reader.Read32(storedSize) ||
        !reader.Read32(originalSize)) {
        return nullptr;
    }
    // The limit on the original size bounds what Extract allocates from this field. The stored
    // size has no upper limit here; the Skip below has to succeed for it.
    if (storedSize < 0 || originalSize < 0 ||
        static_cast<std::uint32_t>(originalSize) > Vfs::kMaxOriginalSize) {
        return nullptr;
    }
    // Flags that an older entry version lacks stay 0: version 1 has none set, version 2 can have
    // only hi-res.
    std::uint8_t hiRes = 0;
    std::uint8_t square = 0;
    std::uint8_t landscape = 0;
    if (version >= 2 && !reader.Read8(hiRes)) {
        return nullptr;
    }
    if (version >= 3 && (!reader.Read8(square) || !reader.Read8(landscape))) {
        return nullptr;
    }
    // Taken before the skip, while the reader stands on the first compressed byte.
    const std::int64_t dataOffset = reader.Tell();
    if (!reader.Skip(storedSize)) {
        return nullptr;
    }
    return new VfsEntry(name, static_cast<std::uint32_t>(storedSize),
                        static_cast<std::uint32_t>(originalSize), dataOffset,
                        VfsVariant{hiRes != 0, square != 0, landscape != 0});
}

} // namespace

Vfs::Vfs(const char16_t* archiveName, VfsVariant screen)
    : m_name(archiveName ? archiveName : u""), m_screen(screen) {
    ReadDirectory();
}

Vfs::~Vfs() = default;

void Vfs::ReadDirectory() {
    FileReader reader;
    if (!reader.Open(m_name)) {
        m_state = State::Missing;
        return;
    }
    std::int32_t version = 0;
    if (!reader.Read32(version)) {
        m_state = State::Damaged;
        return;
    }
    if (version != 1) {
        m_state = State::UnknownVersion;
        return;
    }
    // Entries are added one by one as they prove sound, so an absurd count costs nothing: the
    // file runs out first.
    std::int32_t count = 0;
    if (!reader.Read32(count) || count < 0) {
        m_state = State::Damaged;
        return;
    }
    for (std::int32_t k = 0; k < count; ++k) {
        VfsEntry* entry = ReadEntry(reader);
        if (!entry) {
            m_state = State::Damaged;
            return;
        }
        // The array owns the entry from here on, so those read before any damage stay available.
        m_entries.Add(entry);
    }
    m_state = reader.Tell() == reader.Size() ? State::Complete : State::TrailingBytes;
}

const VfsEntry* Vfs::FindEntry(const char16_t* name) const {
    return FindEntry(name, m_screen);
}

const VfsEntry* Vfs::FindEntry(const char16_t* name, VfsVariant screen) const {
    if (!name) {
        return nullptr;
    }
    // Three full passes, so that a better match later in the file beats a weaker one before it.
    // For a hi-res landscape screen, with a plain entry followed by one that is hi-res only, the
    // first pass finds nothing and the second picks the hi-res one.
    for (const VfsEntry* e : m_entries) {
        if (e->Name().Equals(name) && e->Variant() == screen) {
            return e;
        }
    }
    for (const VfsEntry* e : m_entries) {
        if (e->Name().Equals(name) && e->Variant().hiRes == screen.hiRes) {
            return e;
        }
    }
    for (const VfsEntry* e : m_entries) {
        if (e->Name().Equals(name)) {
            return e;
        }
    }
    return nullptr;
}

const std::uint8_t* Vfs::OpenEntry(const char16_t* name, std::uint32_t& storedSize,
                                   std::uint32_t& originalSize) {
    // Closing comes before the lookup, so bytes from an earlier OpenEntry are gone even when this
    // name matches nothing.
    CloseEntry();
    storedSize = 0;
    originalSize = 0;
    const VfsEntry* entry = FindEntry(name);
    if (!entry) {
        return nullptr;
    }
    const std::uint8_t* data = OpenEntry(*entry);
    if (data) {
        storedSize = entry->StoredSize();
        originalSize = entry->OriginalSize();
    }
    return data;
}

// The entry's offset is applied to this archive's file, so an entry from another Vfs would give
// unrelated bytes.
const std::uint8_t* Vfs::OpenEntry(const VfsEntry& entry) {
    CloseEntry();
    if (!m_mapping.Open(m_name.Buffer())) {
        return nullptr;
    }
    // The file may have changed since its directory was read.
    const std::uint64_t end = static_cast<std::uint64_t>(entry.DataOffset()) + entry.StoredSize();
    // Data ending exactly at the end of the file passes: offset 100 with 50 stored bytes needs a
    // size of at least 150.
    if (end > m_mapping.Size()) {
        CloseEntry();
        return nullptr;
    }
    return m_mapping.Start() + entry.DataOffset();
}

bool Vfs::Extract(const char16_t* name, std::vector<std::uint8_t>& out) {
    // Cleared here as well, because the other Extract is not reached when no entry matches.
    out.clear();
    const VfsEntry* entry = FindEntry(name);
    return entry && Extract(*entry, out);
}

bool Vfs::Extract(const VfsEntry& entry, std::vector<std::uint8_t>& out) {
    out.clear();
    const std::uint8_t* data = OpenEntry(entry);
    if (!data) {
        return false;
    }
    // Expands into a local buffer, so a stream that fails halfway leaves out empty.
    std::vector<std::uint8_t> bytes(entry.OriginalSize());
    const bool intact = DecompressLz(data, bytes.data(), entry.StoredSize(), entry.OriginalSize());
    // The expanded bytes are in memory of their own by now, so the mapping is released whether or
    // not the stream was intact.
    CloseEntry();
    if (!intact) {
        return false;
    }
    out = std::move(bytes);
    return true;
}
