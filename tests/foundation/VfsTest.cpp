// Vfs: the lookup passes for every screen variant, entries served from the mapping, and damaged
// archives, each of which gives the entries before the damage and nothing more.
#include "foundation/Vfs.h"

#include "foundation/Lz.h"

#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One entry as the test writes it; the optional fields override what would be written.
struct EntryFields {
    std::string name;
    std::uint8_t contents; // expands to {contents, contents}
    // Version 3 is the fullest form written here, with all three flag bytes, so an entry that
    // names no version keeps the whole of its variant.
    std::int32_t version = 3;
    VfsVariant variant = {};
    std::optional<std::int32_t> nameLength = std::nullopt;
    // An override changes the number in the header alone; the five stream bytes that follow stay
    // the same, so header and data can be made to disagree.
    std::optional<std::int32_t> storedSize = std::nullopt;
    std::optional<std::int32_t> originalSize = std::nullopt;
};

// Builds archives byte by byte and remembers where each entry starts.
class ArchiveBytes {
public:
    // The archive version has to come first in the file, so it is written here, before Entries
    // adds the count and the entries. Entries is meant to run once: a second call would put
    // another count after the last entry.
    explicit ArchiveBytes(std::int32_t version = 1) { Put32(version); }

    ArchiveBytes& Entries(const std::vector<EntryFields>& entries,
                          std::optional<std::int32_t> count = std::nullopt) {
        // The count can lie while the entries written stay the same. A count of 2 over three
        // entries turns the third into trailing bytes.
        Put32(count.value_or(static_cast<std::int32_t>(entries.size())));
        for (const EntryFields& e : entries) {
            // The start is noted before the entry's first byte. Version and count take 8 bytes, so
            // the first entry starts at 8; an entry "One" of version 3 is 35 bytes long, so the
            // next starts at 43.
            m_starts.push_back(m_bytes.size());
            // Escape 0xEE, one literal, then a copy of length 1 at distance 1.
            const Bytes stored = {0xEE, e.contents, 0xEE, 0x01, 0x01};
            Put32(e.version);
            // A length of 4 and its four characters stand between the entry version and the name's
            // length, so the name begins 16 bytes after the entry's start.
            Put32(4);
            m_bytes.insert(m_bytes.end(), {'u', 'n', 'u', 's'});
            Put32(e.nameLength.value_or(static_cast<std::int32_t>(e.name.size())));
            m_bytes.insert(m_bytes.end(), e.name.begin(), e.name.end());
            Put32(e.storedSize.value_or(static_cast<std::int32_t>(stored.size())));
            Put32(e.originalSize.value_or(2));
            // The entry version decides how many flag bytes follow: none for 1, one for 2, three
            // from 3 on. Square and landscape are dropped without a word for a version 2 entry.
            if (e.version >= 2) {
                m_bytes.push_back(e.variant.hiRes);
            }
            if (e.version >= 3) {
                m_bytes.push_back(e.variant.square);
                m_bytes.push_back(e.variant.landscape);
            }
            m_bytes.insert(m_bytes.end(), stored.begin(), stored.end());
        }
        // Returning the object lets a case build an archive in one expression. Get on such a
        // temporary is good until that expression ends, so the callers copy the bytes or write
        // them out at once.
        return *this;
    }

    std::size_t Start(std::size_t entry) const { return m_starts.at(entry); }
    // The length must not exceed the bytes built so far, since the end iterator is moved by it
    // unchecked.
    Bytes Cut(std::size_t length) const {
        return Bytes(m_bytes.begin(), m_bytes.begin() + static_cast<long>(length));
    }
    const Bytes& Get() const { return m_bytes; }

private:
    // The low byte goes first: 2 becomes 02 00 00 00. The cast to unsigned makes the shift plain
    // for negative values too, so -1 becomes four bytes of 0xFF. The product 8 * k is formed
    // before the shift.
    void Put32(std::int32_t v) {
        for (int k = 0; k < 4; ++k) {
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> 8 * k));
        }
    }

    Bytes m_bytes;
    std::vector<std::size_t> m_starts;
};

void WriteArchive(const ScratchFolders& folders, const Bytes& bytes) {
    ScratchFolders::Write(folders.Program() / "test.vfs", std::string(bytes.begin(), bytes.end()));
}

// A space follows each name, the last one included, so two entries give "One Two " and no entries
// give an empty string. The narrowing cast is enough because the names in these tests are plain
// ASCII.
std::string Names(const Vfs& vfs) {
    std::string names;
    for (const VfsEntry* e : vfs.Entries()) {
        for (const char16_t* c = e->Name().Buffer(); c && *c; ++c) {
            names.push_back(static_cast<char>(*c));
        }
        names.push_back(' ');
    }
    return names;
}

// The flags stand in the order high resolution, square, landscape. 320x320 sets both of the last
// two, so it differs from 240x240 by the landscape flag alone.
constexpr VfsVariant k240x320{false, false, false};
constexpr VfsVariant k320x240{false, false, true};
constexpr VfsVariant k240x240{false, true, false};
constexpr VfsVariant k320x320{false, true, true};
constexpr VfsVariant k480x640{true, false, false};
constexpr VfsVariant k640x480{true, false, true};
constexpr VfsVariant k480x480{true, true, false};

TEST(Vfs, LookupPrefersTheScreensVariantThenItsResolutionThenTheName) {
    ScratchFolders folders;
    WriteArchive(folders, ArchiveBytes()
                              .Entries({
                                  {"A", 1, 3, k480x640},
                                  {"A", 2, 3, k640x480},
                                  {"B", 3, 1},
                                  {"B", 4, 2, {true, false, false}},
                                  {"C", 5, 3, k240x240},
                                  {"C", 6, 3, k320x240},
                              })
                              .Get());
    // "C" shows the passes. 320x240 matches the second entry exactly and gives 6; 320x320 matches
    // neither, so the first entry of its resolution gives 5; 480x640 has no high resolution "C"
    // and takes the first of that name, 5 again. For "A", 320x240 gets 1 although the other entry
    // shares its landscape flag.
    const struct {
        const char* screen;
        VfsVariant flags;
        std::uint8_t a, b, c; // the contents found for "A", "B" and "C"
    } cases[] = {
        {"240x320", k240x320, 1, 3, 5}, {"320x240", k320x240, 1, 3, 6},
        {"240x240", k240x240, 1, 3, 5}, {"320x320", k320x320, 1, 3, 5},
        {"480x640", k480x640, 1, 4, 5}, {"640x480", k640x480, 2, 4, 5},
        {"480x480", k480x480, 1, 4, 5},
    };
    for (const auto& c : cases) {
        // The variant is given at construction, so each screen needs a Vfs of its own over the
        // same file.
        Vfs vfs(u"test.vfs", c.flags);
        ASSERT_EQ(vfs.GetState(), Vfs::State::Complete);
        const std::pair<const char16_t*, std::uint8_t> wanted[] = {
            {u"A", c.a}, {u"B", c.b}, {u"C", c.c}};
        for (const auto& [name, contents] : wanted) {
            Bytes out;
            ASSERT_TRUE(vfs.Extract(name, out)) << c.screen;
            EXPECT_EQ(out, (Bytes{contents, contents})) << c.screen << " " << char(*name);
        }
        EXPECT_EQ(vfs.FindEntry(u"a"), nullptr) << "names compare with their letter case";
        // "AB" begins with the stored name "A", so a comparison that stopped at the end of the
        // stored name would find it.
        EXPECT_EQ(vfs.FindEntry(u"AB"), nullptr);
    }
}

TEST(Vfs, ServesAnEntrysBytesFromTheMapping) {
    ScratchFolders folders;
    const ArchiveBytes archive = ArchiveBytes().Entries({{"Skin.bmp", 0x41}, {"Font.bmp", 0x42}});
    WriteArchive(folders, archive.Get());
    Vfs vfs(u"test.vfs", k240x320);
    // Both sizes start at 9, a value no lookup here gives, so the checks below show that OpenEntry
    // wrote them.
    std::uint32_t stored = 9;
    std::uint32_t original = 9;
    const std::uint8_t* data = vfs.OpenEntry(u"Font.bmp", stored, original);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(stored, 5u);
    EXPECT_EQ(original, 2u);
    // These are the stored bytes as they lie in the file, still compressed: five of them for an
    // original size of two.
    EXPECT_EQ((Bytes(data, data + stored)), (Bytes{0xEE, 0x42, 0xEE, 0x01, 0x01}));
    Bytes out(original);
    EXPECT_TRUE(DecompressLz(data, out.data(), stored, original));
    // All reading through the data pointer is done before the entry is closed.
    vfs.CloseEntry();

    EXPECT_EQ(vfs.OpenEntry(u"Missing.bmp", stored, original), nullptr);
    EXPECT_EQ(stored, 0u);
    EXPECT_EQ(original, 0u);

    // A file shortened after its directory was read no longer holds the second entry's bytes.
    WriteArchive(folders, archive.Cut(archive.Start(1) + 10));
    // The directory in memory still lists the entry, so the lookup succeeds and the bounds have to
    // be checked again when it is opened. The first entry ends where the second starts, so the cut
    // leaves it whole.
    EXPECT_EQ(vfs.OpenEntry(u"Font.bmp", stored, original), nullptr);
    EXPECT_NE(vfs.OpenEntry(u"Skin.bmp", stored, original), nullptr);
    Bytes kept;
    EXPECT_FALSE(vfs.Extract(u"Font.bmp", kept));
}

TEST(Vfs, AStreamThatEndsEarlyGivesNoBytes) {
    ScratchFolders folders;
    // The stream writes two bytes; the entry claims three.
    WriteArchive(folders, ArchiveBytes().Entries({{"Short.bmp", 7, 3, {}, {}, {}, 3}}).Get());
    Vfs vfs(u"test.vfs", k240x320);
    // The wrong size goes unnoticed while the directory is read; the entry counts, and the failure
    // comes with the extraction.
    ASSERT_EQ(vfs.Count(), 1);
    // The vector is filled beforehand so that its being empty afterwards shows that a failed
    // Extract clears it.
    Bytes out = {1, 2, 3};
    EXPECT_FALSE(vfs.Extract(u"Short.bmp", out));
    EXPECT_TRUE(out.empty()) << "never the bytes the stream left unwritten";
}

TEST(Vfs, ADamagedArchiveKeepsTheEntriesBeforeTheDamage) {
    ScratchFolders folders;
    const std::vector<EntryFields> three = {{"One", 1}, {"Two", 2}, {"Three", 3}};
    const ArchiveBytes good = ArchiveBytes().Entries(three);
    // Replaces the middle entry alone, so damage there must leave "One" and lose "Three", though
    // its bytes are sound. The braces in the cases follow the field order: after the variant come
    // name length, stored size and original size.
    auto second = [&](EntryFields damaged) {
        std::vector<EntryFields> entries = three;
        entries[1] = damaged;
        return ArchiveBytes().Entries(entries).Get();
    };
    Bytes trailing = good.Get();
    trailing.push_back(0);

    // The cuts are chosen by the layout. 2 and 6 fall inside the version and the count; 14 bytes
    // into the second entry is the middle of its name length; 28 bytes in, with a name of three
    // letters, leaves one flag byte of three.
    const struct {
        const char* why;
        std::optional<Bytes> file; // none: no file at all
        Vfs::State state;
        const char* names;
    } cases[] = {
        {"well formed", good.Get(), Vfs::State::Complete, "One Two Three "},
        {"no file", std::nullopt, Vfs::State::Missing, ""},
        {"empty file", Bytes{}, Vfs::State::Damaged, ""},
        {"version cut short", good.Cut(2), Vfs::State::Damaged, ""},
        {"archive version 2", ArchiveBytes(2).Entries(three).Get(), Vfs::State::UnknownVersion, ""},
        {"count cut short", good.Cut(6), Vfs::State::Damaged, ""},
        {"negative count", ArchiveBytes().Entries(three, -1).Get(), Vfs::State::Damaged, ""},
        {"count beyond the entries", ArchiveBytes().Entries(three, 0x7FFFFFFF).Get(),
         Vfs::State::Damaged, "One Two Three "},
        {"count short of the entries", ArchiveBytes().Entries(three, 2).Get(),
         Vfs::State::TrailingBytes, "One Two "},
        {"bytes after the last entry", trailing, Vfs::State::TrailingBytes, "One Two Three "},
        {"entry version 0", second({"Two", 2, 0}), Vfs::State::Damaged, "One "},
        {"entry version 4", second({"Two", 2, 4}), Vfs::State::Damaged, "One "},
        {"name longer than its buffer", second({"Two", 2, 3, {}, 256}), Vfs::State::Damaged,
         "One "},
        {"negative name length", second({"Two", 2, 3, {}, -3}), Vfs::State::Damaged, "One "},
        {"negative stored size", second({"Two", 2, 3, {}, {}, -1}), Vfs::State::Damaged, "One "},
        {"data running past the file", second({"Two", 2, 3, {}, {}, 1000}), Vfs::State::Damaged,
         "One "},
        {"negative original size", second({"Two", 2, 3, {}, {}, {}, -2}), Vfs::State::Damaged,
         "One "},
        {"absurd original size",
         second({"Two", 2, 3, {}, {}, {}, static_cast<std::int32_t>(Vfs::kMaxOriginalSize + 1)}),
         Vfs::State::Damaged, "One "},
        {"header cut short", good.Cut(good.Start(1) + 14), Vfs::State::Damaged, "One "},
        {"flags cut short", good.Cut(good.Start(1) + 28), Vfs::State::Damaged, "One "},
        {"last entry's data cut short", good.Cut(good.Get().size() - 1), Vfs::State::Damaged,
         "One Two "},
    };
    for (const auto& c : cases) {
        // The last case's archive must go, or "no file" would find it. Removing a file that is not
        // there is no error.
        std::filesystem::remove(folders.Program() / "test.vfs");
        if (c.file) {
            WriteArchive(folders, *c.file);
        }
        Vfs vfs(u"test.vfs", k240x320);
        EXPECT_EQ(vfs.GetState(), c.state) << c.why;
        EXPECT_EQ(Names(vfs), c.names) << c.why;
        // The contents are numbered 1, 2, 3 in archive order, so the k-th entry must expand to {k,
        // k}. This shows that the entries kept from a damaged archive still point at their own
        // data.
        int k = 0;
        for (const VfsEntry* e : vfs.Entries()) {
            Bytes out;
            ++k;
            EXPECT_TRUE(vfs.Extract(*e, out)) << c.why << ": entry " << k;
            EXPECT_EQ(out, (Bytes{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k)}))
                << c.why << ": entry " << k;
        }
        // No case has this name, so the lookup must fail in every state, with no file as well.
        Bytes out;
        EXPECT_FALSE(vfs.Extract(u"Damaged", out)) << c.why;
    }
}

} // namespace
