// Vfs: a read-only archive of named, LZ-compressed entries (the .vfs files beside the program).
//
// File layout, all integers 32-bit little-endian: archive version (1), entry count, then each
// entry as a header immediately followed by its compressed bytes. The header: entry version (1
// to 3), an unused string, the name, stored size, original size, then a hi-res byte (versions 2
// and 3) and square and landscape bytes (version 3). A string is a length of 0 to 255 and that
// many 8-bit characters, widened by sign extension.
//
// The directory is read once, when the archive is built, and the file is closed again; an
// entry's bytes are served from a read-only mapping made by OpenEntry and released by the next
// OpenEntry or CloseEntry. Several entries may share a name: lookup prefers the one made for
// the screen (all three flags equal), then one of the screen's resolution, then any.
//
// The archive file is outside input. Reading stops at the first entry that is damaged (an
// unknown version, a string longer than 255 bytes, a negative or absurd size, data running past
// the end of the file, a header cut short): the entries before it are kept, it and everything
// after are left out, and State says why.
#pragma once

#include "foundation/MappedFile.h"
#include "foundation/PtrArray.h"
#include "foundation/String.h"
#include "foundation/VfsEntry.h"
#include "foundation/VfsVariant.h"

#include <cstdint>
#include <vector>

class Vfs {
public:
    enum class State {
        Complete,       // every entry read, ending exactly at the end of the file
        Missing,        // the file cannot be opened: no entries
        UnknownVersion, // not an archive of version 1: no entries
        Damaged,        // the entries before the damage only
        TrailingBytes,  // every entry read, with bytes left over after the last
    };

    // No entry expands to more than this many bytes; the largest skin is a few megabytes.
    static constexpr std::uint32_t kMaxOriginalSize = 64u << 20;

    // A name that does not begin with a backslash names a file in the program's folder. The
    // screen variant is what FindEntry(name) prefers.
    Vfs(const char16_t* archiveName, VfsVariant screen);
    Vfs(const Vfs&) = delete;
    Vfs& operator=(const Vfs&) = delete;
    virtual ~Vfs();

    // The entry chosen for the screen: name equal (exactly, letter case included) and all three
    // flags equal, else name and hi-res equal, else name equal; first in file order each time.
    const VfsEntry* FindEntry(const char16_t* name) const;
    const VfsEntry* FindEntry(const char16_t* name, VfsVariant screen) const;

    // Releases the current mapping and maps the archive again; answers the entry's compressed
    // bytes, valid until the next OpenEntry or CloseEntry, with both sizes. Null and sizes 0
    // when no entry matches or the file no longer holds the entry's bytes.
    const std::uint8_t* OpenEntry(const char16_t* name, std::uint32_t& storedSize,
                                  std::uint32_t& originalSize);
    // The same for an entry of this archive's directory.
    const std::uint8_t* OpenEntry(const VfsEntry& entry);
    void CloseEntry() { m_mapping.Close(); }

    // Open, expand and close in one: the entry's original bytes. False, with out empty, when no
    // entry matches or its compressed stream is damaged or ends early, so that a damaged entry
    // never hands on bytes the stream did not write.
    bool Extract(const char16_t* name, std::vector<std::uint8_t>& out);
    bool Extract(const VfsEntry& entry, std::vector<std::uint8_t>& out);

    const String& Name() const { return m_name; }
    State GetState() const { return m_state; }
    // In file order.
    const PtrArray<VfsEntry>& Entries() const { return m_entries; }
    int Count() const { return m_entries.Count(); }

private:
    void ReadDirectory();

    String m_name;
    VfsVariant m_screen;
    State m_state = State::Missing;
    PtrArray<VfsEntry> m_entries;
    MappedFile m_mapping;
};
