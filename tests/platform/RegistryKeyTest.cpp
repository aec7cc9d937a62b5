// The registry: typed values round trip, opening with create semantics makes the key, a value
// is replaced whole or not at all, a value file cut short hands over what it holds, a folder
// that cannot be searched is never taken for an empty one, whether a key can take a value is
// checked without changing any, the data folder follows ORVILANE_DATA_DIR, only regular files
// are read, a value is kept aside without replacing anything while the new value takes its
// place (one of the two standing there at every step of the write), every flush of a write is
// made in its order, a write made against the stamp of a file never replaces another (nor takes
// a file it cannot look at for none), and what interrupted writes left is swept (only the names
// the writes make).
#include "platform/RegistryKey.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = RegistryKey::Result;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
// The backslashes part the names of nested keys, and on the host each part becomes one folder
// below the root's own, as GameKeyFolder spells out.
constexpr std::u16string_view kGameKey = u"SOFTWARE\\Tessandrel\\Orvilane";

// Fills a buffer with bytes that tell their place: 3, 10, 17 and so on, wrapping past 255, so byte
// 36 is 255 and byte 37 is 6. A shorter pattern is the start of a longer one, which is why the
// tests tell an old value from a new one by its length as well as its bytes.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t k = 0; k < size; ++k) {
        b[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return b;
}

// Reads a value into a fresh buffer and trims it to the size the key reports. For any result but
// Ok the returned bytes are empty, even for MoreData or Cut, so a caller has to look at the result
// to tell a failed read from a value that holds no data. Tests that need the bytes of a cut value
// call Query themselves.
Bytes QueryBytes(const RegistryKey& key, std::u16string_view name, std::uint32_t& type,
                 Result& result, std::size_t capacity = 8192) {
    Bytes buffer(capacity);
    std::size_t size = 0;
    result = key.Query(name, type, buffer, size);
    buffer.resize(result == Result::Ok ? size : 0);
    return buffer;
}

// Only spells out the path and creates nothing, so it can be asked for before the key exists. It
// leaves letter case as the key was first created, since the host folder carries the name given to
// Create.
std::filesystem::path GameKeyFolder(const ScratchFolders& folders) {
    return folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel" /
           "Orvilane";
}

// Reads a host file raw, header and all, without going through RegistryKey. A file that is missing
// or cannot be opened gives an empty string rather than an error, so tests where absence matters
// ask the file system about it separately.
std::string HostBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RegistryKey, TypedValuesRoundTrip) {
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    const struct {
        const char* why;
        std::u16string name;
        std::uint32_t type;
        Bytes data;
    } cases[] = {
        {"the saved game", u"V108_State", RegistryKey::kTypeBinary, Pattern(2572)},
        {"a number", u"Count", RegistryKey::kTypeDword, {0x78, 0x56, 0x34, 0x12}},
        {"no data", u"HTML", RegistryKey::kTypeBinary, {}},
        {"the default value", u"", RegistryKey::kTypeBinary, {1}},
        {"a name with dots and slashes", u"../x.val/", RegistryKey::kTypeBinary, {2}},
        {"a name beyond ASCII", u"Größe 100%", RegistryKey::kTypeBinary, {3}},
    };
    // All the values are set before the first is read back. Had two of the names landed on the
    // same host file, the later one would have replaced the earlier, and the second loop would
    // find the wrong bytes or type.
    for (const auto& c : cases) {
        ASSERT_EQ(key.Set(c.name, c.type, c.data), Result::Ok) << c.why;
    }
    for (const auto& c : cases) {
        std::uint32_t type = 0;
        Result result;
        EXPECT_EQ(QueryBytes(key, c.name, type, result), c.data) << c.why;
        EXPECT_EQ(result, Result::Ok) << c.why;
        EXPECT_EQ(type, c.type) << c.why;
    }

    ASSERT_EQ(key.SetString(u"Save", u"\\Puzzles\\"), Result::Ok);
    std::u16string text;
    EXPECT_EQ(key.QueryString(u"save", text, 255), Result::Ok) << "names ignore letter case";
    EXPECT_EQ(text, u"\\Puzzles\\");
    EXPECT_EQ(key.QueryString(u"Save", text, 10), Result::MoreData) << "22 bytes offered 10";
    // The value exists and fits, but it was stored as binary, so asking for it as a string fails
    // instead of handing over its bytes as text.
    EXPECT_EQ(key.QueryString(u"V108_State", text, 8192), Result::Failed) << "not a string";

    std::uint32_t type = 0;
    Result result;
    // One byte less than the 2572 stored, the closest capacity that must be refused. The value is
    // not handed over in part: MoreData and Cut are different answers, the first about the buffer
    // and the second about the file.
    QueryBytes(key, u"V108_State", type, result, 2571);
    EXPECT_EQ(result, Result::MoreData) << "a value longer than the buffer";
    QueryBytes(key, u"Missing", type, result);
    EXPECT_EQ(result, Result::NotFound);
    // Deleted under another letter case than it was set with, then looked for under the first:
    // both spellings have to reach the same value for the NotFound that follows.
    EXPECT_EQ(key.DeleteValue(u"v108_state"), Result::Ok);
    QueryBytes(key, u"V108_State", type, result);
    EXPECT_EQ(result, Result::NotFound);
    // 256 characters, one past the limit, so this is the shortest name that has to be refused.
    EXPECT_EQ(key.Set(std::u16string(256, u'n'), RegistryKey::kTypeBinary, Bytes{1}),
              Result::Failed)
        << "names hold at most 255 characters";
}

TEST(RegistryKey, OpeningWithCreateMakesTheKey) {
    ScratchFolders folders;
    RegistryKey key;
    // Plain Open never makes a key: nothing has been created in the fresh data folder, so it
    // reports NotFound and leaves the object closed. The same object can then be used for Create.
    EXPECT_EQ(key.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::NotFound);
    EXPECT_FALSE(key.IsOpen());
    // Read access limits what the handle may do to values, not whether Create may make the key's
    // folder. The folder is there afterwards, while the Set below is turned down.
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" /
                                              "SOFTWARE" / "Tessandrel" / "Orvilane"));
    EXPECT_EQ(key.Set(u"HTML", RegistryKey::kTypeBinary, Bytes{1}), Result::AccessDenied)
        << "opened for reading";

    const struct {
        const char* why;
        RegistryRoot root;
        std::u16string path;
        Result expected;
    } opens[] = {
        {"the same path", kMachine, u"SOFTWARE\\Tessandrel\\Orvilane", Result::Ok},
        {"in other letter case", kMachine, u"software\\TESSANDREL\\orvilane", Result::Ok},
        {"a key above it", kMachine, u"SOFTWARE\\Tessandrel", Result::Ok},
        {"another root", RegistryRoot::CurrentUser, u"SOFTWARE\\Tessandrel\\Orvilane",
         Result::NotFound},
        {"an older key", kMachine, u"SOFTWARE\\Tessandrel\\Orvilane!", Result::NotFound},
    };
    // A fresh object for each row, so that no row leans on what an earlier one opened. The key
    // above the game's one was never created by name: it opens because making a nested key makes
    // the folders on the way to it.
    for (const auto& o : opens) {
        RegistryKey other;
        EXPECT_EQ(other.Open(o.root, o.path, RegistryKey::Access::ReadWrite), o.expected) << o.why;
    }

    RegistryKey odd;
    // Each part of the path is encoded on its own, with a dot written as %2E. The host therefore
    // sees an ordinary folder named %2E%2E, and the key stays below its root instead of climbing
    // out of it.
    ASSERT_EQ(odd.Create(kMachine, u"..\\..\\Escape", RegistryKey::Access::Read), Result::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" /
                                              "%2E%2E" / "%2E%2E" / "Escape"))
        << "a key named \"..\" stays a name";

    RegistryKey old;
    // The handle stays open on Inner, which holds a value, while the key above it is deleted
    // below. Deletion therefore has to take a whole tree that is not empty, and the same object
    // must still be usable for the Open after it.
    ASSERT_EQ(old.Create(kMachine, u"SOFTWARE\\Tessandrel\\Pellimor\\Inner",
                         RegistryKey::Access::ReadWrite),
              Result::Ok);
    ASSERT_EQ(old.Set(u"V", RegistryKey::kTypeBinary, Bytes{1}), Result::Ok);
    EXPECT_EQ(RegistryKey::DeleteKey(kMachine, u"software\\tessandrel\\pellimor"), Result::Ok);
    EXPECT_EQ(old.Open(kMachine, u"SOFTWARE\\Tessandrel\\Pellimor", RegistryKey::Access::Read),
              Result::NotFound)
        << "gone with everything below it";
    // A second deletion finds nothing and says so, rather than counting an absent key as deleted.
    EXPECT_EQ(RegistryKey::DeleteKey(kMachine, u"SOFTWARE\\Tessandrel\\Pellimor"),
              Result::NotFound);
    EXPECT_EQ(key.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok)
        << "its sibling stays";
}

TEST(RegistryKey, AFailedWriteKeepsTheOldValue) {
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    const Bytes old = Pattern(2248);
    ASSERT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, old), Result::Ok);
    {
        // The limit is smaller than the new value, so the write runs out of room partway. It lies
        // below the size of the old file too, which shows that the old value is not touched: the
        // new bytes go to a temporary file first. The inner block ends the limit before the checks
        // go on.
        FileSizeLimit limit(1000);
        EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(2572)), Result::Failed);
    }
    std::uint32_t type = 0;
    Result result;
    EXPECT_EQ(QueryBytes(key, u"V108_State", type, result), old);
    EXPECT_EQ(result, Result::Ok);

    const auto folder =
        folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel" / "Orvilane";
    // Counted as well as compared by name, since the loop body would also pass over an empty
    // folder without complaint.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "V108_State.val") << "no half-written file is left";
        ++files;
    }
    EXPECT_EQ(files, 1);

    // What a crash mid-write leaves is never taken for a value.
    ScratchFolders::Write(folder / ".tmp-Ab12Cd", "OrvR\x03");
    EXPECT_EQ(QueryBytes(key, u"V108_State", type, result), old);
    // Fifteen bytes: the four letters, four bytes of type, four bytes of length and three of data.
    // The length says 16 (0x10) while only 3 bytes follow. The size is passed to the string
    // because the text holds zero bytes, at the first of which it would otherwise end.
    ScratchFolders::Write(folder / "Cut.val", std::string("OrvR\x03\0\0\0\x10\0\0\0abc", 15));
    ASSERT_EQ(key.Set(u"Cut", RegistryKey::kTypeBinary, Bytes{9}), Result::Ok)
        << "a damaged value is replaced by the next write";
    EXPECT_EQ(QueryBytes(key, u"Cut", type, result), Bytes{9});
}

// A value file that ends before the length it gives hands over the bytes it holds, as Cut; one
// longer than its value, or cut short of a length the buffer could not take, is refused.
TEST(RegistryKey, AValueCutShortHandsOverWhatItHolds) {
    // The value files are written straight to the host, since Set would only make whole ones. The
    // key itself is opened for reading alone, which is enough for Query.
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
    // Builds a value file as the key lays it out: a 12-byte header, then the data. The length is
    // given apart from the data so that the two can disagree; file(16, "abc") claims 16 bytes and
    // holds 3.
    const auto file = [](std::uint32_t length, const std::string& data) {
        std::string bytes("OrvR\x03\0\0\0", 8);
        for (int k = 0; k < 4; ++k) {
            // Lowest byte first, so a length of 16 becomes 10 00 00 00 and one of 17 becomes 11 00
            // 00 00.
            bytes.push_back(static_cast<char>(length >> (8 * k)));
        }
        return bytes + data;
    };
    const struct {
        const char* name;
        std::string file;
        std::size_t capacity;
        Result result;
        std::string held;
    } cases[] = {
        {"whole", file(3, "abc"), 16, Result::Ok, "abc"},
        {"cut short", file(16, "abc"), 16, Result::Cut, "abc"},
        {"cut to its header", file(16, ""), 16, Result::Cut, ""},
        {"cut short of more than the buffer takes", file(17, "abc"), 16, Result::Failed, ""},
        {"longer than its value", file(2, "abc"), 16, Result::Failed, ""},
        {"a torn header", "OrvR\x03", 16, Result::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders::Write(GameKeyFolder(folders) / "Value.val", c.file);
        // The buffer is filled with 0xEE and the size preset to 99, so a Query that reported
        // success without setting them would be found out: neither is what any of the rows
        // expects. The capacity of 16 equals the length claimed by the cut rows, the largest that
        // still counts as Cut; 17 is refused.
        Bytes buffer(c.capacity, 0xEE);
        std::uint32_t type = 0;
        std::size_t size = 99;
        EXPECT_EQ(key.Query(u"Value", type, buffer, size), c.result);
        if (c.result == Result::Failed) {
            // After a refusal the type, size and buffer carry no promise, so nothing more is
            // checked for this row.
            continue;
        }
        EXPECT_EQ(type, RegistryKey::kTypeBinary);
        ASSERT_EQ(size, c.held.size());
        // Only the first bytes up to the reported size are compared. For a cut value these are the
        // ones the file really held, not the length its header gives.
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(size)), c.held);
    }
}

// The game's key holding a stored state: its folder, and the bytes of the value's file.
struct StoredStateKey {
    // The members are set up in the order they are declared before this body runs, so the scratch
    // folders are in place before the key is created in them. EXPECT is used since the fatal
    // ASSERT macros return from the function and cannot stand in a constructor.
    StoredStateKey() {
        EXPECT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
        EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(2248)), Result::Ok);
        bytes = HostBytes(folder / "V108_State.val");
    }
    // Has to stay the first member: the folder path below is worked out from it, and being
    // declared first it is destroyed last, after the key that works inside it.
    ScratchFolders folders;
    RegistryKey key;
    std::filesystem::path folder = GameKeyFolder(folders);
    std::string bytes;
};

// A key folder whose entries cannot be listed may hold the value unseen: it is neither reported
// missing nor written over, and what stops a write says why.
TEST(RegistryKey, AFolderThatCannotBeSearchedIsNeverTakenForAnEmptyOne) {
    StoredStateKey stored;
    RegistryKey& key = stored.key;
    const auto& folder = stored.folder;
    const std::string& before = stored.bytes;
    // With no permission bits the folder still shows up in its parent, but its entries can be
    // neither listed nor reached.
    ASSERT_EQ(::chmod(folder.c_str(), 0), 0);
    {
        // Permission bits do not stop a process with root's privileges, so the calls that must be
        // refused are made while this object lives. Its scope ends before the rights are given
        // back below.
        PermissionsHonoured honoured;
        std::uint32_t type = 0;
        Result result;
        QueryBytes(key, u"V108_State", type, result);
        EXPECT_EQ(result, Result::Failed) << "not NotFound";
        EXPECT_EQ(key.LastError(), EACCES);
        EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(10)), Result::Failed);
        EXPECT_EQ(key.LastError(), EACCES);
        std::u16string keptAs;
        // Preset to the opposite of what is expected, so the call has to clear it itself.
        bool asideMade = true;
        EXPECT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                      RegistryKey::kTypeBinary, Pattern(10), keptAs, asideMade),
                  Result::Failed);
        EXPECT_FALSE(asideMade);
        RegistryKey again;
        // Opening looks for the folder itself, which its parent still shows, and not for what is
        // in it. So this succeeds while a read through the key, or making a key below it, fails.
        EXPECT_EQ(again.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
        RegistryKey below;
        EXPECT_EQ(below.Create(kMachine, u"SOFTWARE\\Tessandrel\\Orvilane\\Below",
                               RegistryKey::Access::Read),
                  Result::Failed)
            << "a key below may be there unseen too";
        EXPECT_EQ(below.LastError(), EACCES);
    }
    // The rights must be back before the file can be read for comparison.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(HostBytes(folder / "V108_State.val"), before) << "left as it was";
}

// Whether a key can take a value now, tried without touching any value: what stops it is told.
TEST(RegistryKey, CheckingThatAKeyCanBeWrittenChangesNothing) {
    StoredStateKey stored;
    RegistryKey& key = stored.key;
    const auto& folder = stored.folder;
    const std::string& before = stored.bytes;
    // The size is part of the question: the same key that takes 2572 bytes here fails for them
    // under the limit of 1000 below. The answer holds for the moment it is given and does not
    // reserve anything for a later Set.
    EXPECT_EQ(key.CheckWritable(2572), Result::Ok);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(key.CheckWritable(2572), Result::Failed) << "no room for it";
        EXPECT_EQ(key.LastError(), EFBIG);
    }
    // The folder may be searched and listed but not written, so existing values stay readable
    // while no new file can be made in it. A look at the value's own permissions would not have
    // noticed this.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        PermissionsHonoured honoured;
        EXPECT_EQ(key.CheckWritable(2572), Result::Failed) << "a folder that may not be written";
        EXPECT_EQ(key.LastError(), EACCES);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    RegistryKey reading;
    ASSERT_EQ(reading.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
    // The handle's own access is what refuses here, after the folder has its rights back. It is a
    // different answer from Failed, which means that the host stood in the way.
    EXPECT_EQ(reading.CheckWritable(10), Result::AccessDenied);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "V108_State.val") << "nothing left behind";
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(HostBytes(folder / "V108_State.val"), before);

    // A file where a key's folder belongs.
    std::filesystem::remove_all(folder);
    // A plain file now carries the name of the key's folder. The path exists, but it is no folder,
    // and Create has to report that instead of taking it for the key or replacing it.
    ScratchFolders::Write(folder, "in the way");
    RegistryKey blocked;
    EXPECT_EQ(blocked.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Failed);
    EXPECT_EQ(blocked.LastError(), ENOTDIR);
}

// A key that cannot be made says why the making failed, not what a look afterwards found.
TEST(RegistryKey, AKeyThatCannotBeMadeTellsWhy) {
    ScratchFolders folders;
    const auto root = folders.Data() / "registry" / "HKEY_LOCAL_MACHINE";
    // The three folders are nested, and each round blocks the next level down: in the first the
    // root's folder cannot be made, in the second SOFTWARE, in the third the folder below
    // SOFTWARE.
    for (const auto& folder : {root.parent_path(), root, root / "SOFTWARE"}) {
        SCOPED_TRACE(folder.filename().string());
        // Clears what lies from the root's folder down, so that the folder blocked in this round
        // is the deepest one there. Were the key's folders already present, Create would find them
        // and have nothing to make.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        RegistryKey key;
        {
            PermissionsHonoured honoured;
            EXPECT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite),
                      Result::Failed);
        }
        // Still asked after the block has ended: the key keeps the error of its last failed call
        // until it is used again.
        EXPECT_EQ(key.LastError(), EACCES) << "a folder that may not be written";
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    // Nor can the data folder be made where a file stands in its place.
    ScratchFolders::Write(folders.Data() / "file", "in the way");
    ::setenv(UserDataFolder::kVariable, (folders.Data() / "file").c_str(), 1);
    RegistryKey key;
    EXPECT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Failed);
    EXPECT_EQ(key.LastError(), ENOTDIR) << "a file where the data folder belongs";
}

TEST(RegistryKey, TheDataFolderFollowsTheEnvironment) {
    ScratchFolders folders;
    // Both paths are worked out before the variable changes. Neither folder exists yet, so the
    // first Create also has to make the data folder itself.
    const auto first = folders.Data() / "first";
    const auto second = folders.Data() / "second";
    ::setenv(UserDataFolder::kVariable, first.c_str(), 1);
    {
        RegistryKey key;
        ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
        ASSERT_EQ(key.Set(u"HTML", RegistryKey::kTypeBinary, Bytes{1}), Result::Ok);
    }
    EXPECT_TRUE(std::filesystem::exists(first / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" /
                                        "Tessandrel" / "Orvilane" / "HTML.val"));
    RegistryKey key;
    ::setenv(UserDataFolder::kVariable, second.c_str(), 1);
    // The variable is looked at when a key is opened, not once for the whole process. The same
    // object finds nothing under the second folder, then opens the key and reads its value as soon
    // as the variable points back to the first.
    EXPECT_EQ(key.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::NotFound);
    ::setenv(UserDataFolder::kVariable, first.c_str(), 1);
    ASSERT_EQ(key.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
    std::uint32_t type = 0;
    Result result;
    EXPECT_EQ(QueryBytes(key, u"HTML", type, result), Bytes{1});
}

TEST(RegistryKey, OnlyRegularFilesAreReadAsValues) {
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    const auto folder = GameKeyFolder(folders);
    // The odd files are placed under the names their values would have on the host, which is the
    // value's name with .val after it, so that a Query by name arrives at them.
    ASSERT_EQ(::mkfifo((folder / "Fifo.val").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "Folder.val");
    // Reading this device would never come to an end, and the link to it has to be judged by what
    // it leads to, just as the link to Plain.val is.
    std::filesystem::create_symlink("/dev/zero", folder / "Device.val");
    ASSERT_EQ(key.Set(u"Plain", RegistryKey::kTypeBinary, Bytes{7}), Result::Ok);
    std::filesystem::create_symlink(folder / "Plain.val", folder / "Linked.val");
    const struct {
        std::u16string name;
        Result expected;
    } cases[] = {
        {u"Fifo", Result::Failed}, // answered at once, without a writer at the other end
        {u"Folder", Result::Failed},
        {u"Device", Result::Failed},
        {u"Linked", Result::Ok}, // a link to a value file is that value
    };
    for (const auto& c : cases) {
        std::uint32_t type = 0;
        Result result;
        QueryBytes(key, c.name, type, result);
        EXPECT_EQ(result, c.expected) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(RegistryKey, KeepingAsideKeepsTheFileUnderTheFirstFreeNameAndSetsTheValue) {
    ScratchFolders folders;
    RegistryKey key;
    // The handle needs write access even though the first half of the work only keeps what is
    // there, as the last lines of this test show.
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    const auto folder = GameKeyFolder(folders);
    // Whatever the file holds, readable or not, it is kept whole; an existing copy in another
    // letter case holds its name.
    ScratchFolders::Write(folder / "v108_state%2EUNREADABLE.val", "an earlier copy");
    const struct {
        const char* why;
        std::string file;
        std::u16string keptAs;
        const char* host;
    } cases[] = {
        {"a torn value", "OrvR\x03", u"V108_State.unreadable.2", "V108_State%2Eunreadable%2E2.val"},
        {"a readable value", HostBytes(folder / "v108_state%2EUNREADABLE.val") + "x",
         u"V108_State.unreadable.3", "V108_State%2Eunreadable%2E3.val"},
        {"an empty file", "", u"V108_State.unreadable.4", "V108_State%2Eunreadable%2E4.val"},
    };
    // The copies stay from one round to the next, so the number rises: the plain name is held by
    // the earlier copy in other letters, then .2, .3 and .4 are taken in turn. On the host the
    // dots of a name become %2E, while the .val at the end is put on afterwards and keeps its dot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScratchFolders::Write(folder / "V108_State.val", c.file);
        std::u16string keptAs;
        bool asideMade = false;
        ASSERT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                      RegistryKey::kTypeBinary, Pattern(30), keptAs, asideMade),
                  Result::Ok);
        EXPECT_TRUE(asideMade);
        EXPECT_EQ(keptAs, c.keptAs);
        EXPECT_EQ(HostBytes(folder / c.host), c.file) << "byte for byte";
        std::uint32_t type = 0;
        Result result;
        EXPECT_EQ(QueryBytes(key, u"V108_State", type, result), Pattern(30)) << "the new value";
    }
    EXPECT_EQ(HostBytes(folder / "v108_state%2EUNREADABLE.val"), "an earlier copy");

    // A start stopped after keeping its copy left that very file under the first name.
    ScratchFolders::Write(folder / "V108_State.val", "once more");
    // A hard link gives one file two names, so the key can tell that it is already kept by asking
    // whether both names lead to the same file, not by comparing contents. Names up to .4 are
    // taken by other files, which makes .5 the place where the search ends.
    ASSERT_EQ(::link((folder / "V108_State.val").c_str(),
                     (folder / "V108_State%2Eunreadable%2E5.val").c_str()),
              0);
    std::u16string keptAs;
    bool asideMade = false;
    ASSERT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable", RegistryKey::kTypeBinary,
                                  Pattern(31), keptAs, asideMade),
              Result::Ok);
    EXPECT_EQ(keptAs, u"V108_State.unreadable.5") << "no second copy of it";
    EXPECT_FALSE(std::filesystem::exists(folder / "V108_State%2Eunreadable%2E6.val"));
    // The copy survives because the new value is a new file renamed over the old name. Writing
    // into the old file in place would have changed what the second name shows too.
    EXPECT_EQ(HostBytes(folder / "V108_State%2Eunreadable%2E5.val"), "once more");

    // Without a file there is nothing to keep, and then the new value is not set either. A caller
    // that gets NotFound has to use Set if it still wants the value written. The name handed in is
    // cleared so that no stale one is mistaken for a copy.
    std::filesystem::remove(folder / "V108_State.val");
    keptAs = u"x";
    EXPECT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable", RegistryKey::kTypeBinary,
                                  Pattern(3), keptAs, asideMade),
              Result::NotFound);
    EXPECT_TRUE(keptAs.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "V108_State.val")) << "nothing written";
    RegistryKey reading;
    ASSERT_EQ(reading.Open(kMachine, kGameKey, RegistryKey::Access::Read), Result::Ok);
    // Puts a value back first, so that the refusal below comes from the handle's access and cannot
    // be the NotFound of a missing file.
    ASSERT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Bytes{1}), Result::Ok);
    EXPECT_EQ(reading.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                      RegistryKey::kTypeBinary, Pattern(3), keptAs, asideMade),
              Result::AccessDenied);
}

// The host files of a key folder, by name.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before tests compare them
    // with a list. Temporary files are included, which is what lets a comparison with a single
    // name prove that none was left.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the step hook for as long as it lives.
struct StepHook {
    explicit StepHook(std::function<int(RegistryKey::Step)> hook) {
        // The hook belongs to the class, not to one key, so it sees the steps of any write made
        // meanwhile. It is called before a step is carried out; returning 0 lets the step go on,
        // and an errno value makes it fail with that error.
        RegistryKey::SetStepHook(std::move(hook));
    }
    // Clears the hook rather than bringing back an earlier one, so two of these must not be
    // nested. The hooks here hold references to local variables, so each object lives in an inner
    // block that ends before those variables do.
    ~StepHook() { RegistryKey::SetStepHook(nullptr); }
};

// The steps at which a plain Set can still fail without any effect on the value. The folder's
// flush is left out because it comes after the rename, when the new value already stands.
constexpr RegistryKey::Step kWriteSteps[] = {RegistryKey::Step::Create, RegistryKey::Step::Write,
                                             RegistryKey::Step::Flush, RegistryKey::Step::Close,
                                             RegistryKey::Step::Replace};

// A write stopped at any step before its rename, as a kill or a full disk stops it, keeps the
// old value whole and leaves no temporary file; each step is one the write takes.
TEST(RegistryKey, AWriteThatFailsAtAnyStepKeepsTheOldValue) {
    StoredStateKey stored;
    // The same stored value serves all the rounds. That works only because each failed write
    // leaves it as it was, so damage done in one round would also show in the next.
    for (const RegistryKey::Step failing : kWriteSteps) {
        SCOPED_TRACE(static_cast<int>(failing));
        bool reached = false;
        {
            const StepHook hook([&](RegistryKey::Step step) {
                if (step != failing) {
                    return 0;
                }
                reached = true;
                // Looked at from inside the write, where the hook runs just before the step. Even
                // at Replace the old file must still be there, with the new one complete beside it
                // under its temporary name.
                EXPECT_EQ(HostBytes(stored.folder / "V108_State.val"), stored.bytes);
                return EIO;
            });
            EXPECT_EQ(stored.key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(2572)),
                      Result::Failed);
        }
        // Without this check, a step that the write never takes would let the test pass for the
        // wrong reason only if Set failed anyway; it names the real cause at once.
        EXPECT_TRUE(reached) << "a step of every write";
        EXPECT_EQ(stored.key.LastError(), EIO);
        EXPECT_EQ(HostBytes(stored.folder / "V108_State.val"), stored.bytes);
        EXPECT_EQ(Entries(stored.folder), std::vector<std::string>{"V108_State.val"});
    }
}

// Keeping a value aside while setting it: at every step one of the two, the original or the new
// value, stands at the value's name; a step that fails leaves the original where it was and no
// copy of it.
TEST(RegistryKey, AtEveryStepOfKeepingAsideTheOriginalOrTheNewValueStands) {
    StoredStateKey stored;
    const auto value = stored.folder / "V108_State.val";
    const auto kept = stored.folder / "V108_State%2Eunreadable.val";
    const std::string original = "OrvR\x03 a damaged value";
    // Keeping aside comes first, then the five steps of the write. Link is not among them since
    // its failure need not end the call: the test of the durable steps makes it fail with EXDEV,
    // and the file is copied instead.
    std::vector<RegistryKey::Step> steps{RegistryKey::Step::KeepAside};
    steps.insert(steps.end(), std::begin(kWriteSteps), std::end(kWriteSteps));
    for (const RegistryKey::Step failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Each round starts from the same state: no copy, and the damaged original in place.
        // Removing a file that is not there is no error, which covers the rounds where the copy
        // was already taken back.
        std::filesystem::remove(kept);
        ScratchFolders::Write(value, original);
        std::vector<RegistryKey::Step> seen;
        std::u16string keptAs;
        bool asideMade = false;
        {
            const StepHook hook([&](RegistryKey::Step step) {
                seen.push_back(step);
                // As a kill -9 would find it now.
                EXPECT_EQ(HostBytes(value), original) << "the original stands";
                return step == failing ? ENOSPC : 0;
            });
            EXPECT_EQ(stored.key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                                 RegistryKey::kTypeBinary, Pattern(40), keptAs,
                                                 asideMade),
                      Result::Failed);
        }
        // Exactly one call for the failing step: it was reached, and it was not tried again after
        // the error.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), failing), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), RegistryKey::Step::Replace),
                  failing == RegistryKey::Step::Replace ? 1 : 0)
            << "no rename after a step failed";
        // The flag tells which half failed, not whether a copy is there now. When the write fails
        // after the keeping, it stays true, although the copy has been taken away again and keptAs
        // is empty.
        EXPECT_EQ(asideMade, failing != RegistryKey::Step::KeepAside);
        EXPECT_EQ(stored.key.LastError(), ENOSPC);
        EXPECT_TRUE(keptAs.empty());
        EXPECT_EQ(HostBytes(value), original) << "left as it was";
        EXPECT_EQ(Entries(stored.folder), std::vector<std::string>{"V108_State.val"})
            << "no copy and no temporary left";
    }

    // Not stopped: the copy is whole before the new value takes its place.
    std::vector<RegistryKey::Step> seen;
    std::u16string keptAs;
    bool asideMade = false;
    {
        const StepHook hook([&](RegistryKey::Step step) {
            // Only the folder's flush after the rename finds the new value there.
            if (step != RegistryKey::Step::FlushFolder ||
                seen.back() != RegistryKey::Step::Replace) {
                // The first FlushFolder comes right after Link, so the original is still checked
                // there; the second follows Replace and is let off. The step is recorded only
                // after these checks, so back() is the step before this one, and the list already
                // holds KeepAside and Link when it is first asked.
                EXPECT_EQ(HostBytes(value), original);
            }
            // At these two steps the copy does not have its name yet, as the hook runs before the
            // link is made. From the folder's first flush on it has to be there.
            if (step != RegistryKey::Step::KeepAside && step != RegistryKey::Step::Link) {
                EXPECT_EQ(HostBytes(kept), original) << "kept before the new value is written";
            }
            seen.push_back(step);
            return 0;
        });
        ASSERT_EQ(stored.key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                             RegistryKey::kTypeBinary, Pattern(40), keptAs,
                                             asideMade),
                  Result::Ok);
    }
    // FlushFolder appears twice: once to make the copy's new name durable before the value is
    // touched, and once for the rename. There is no FlushCopy, since a link adds a name to the
    // same file and no new data.
    EXPECT_EQ(
        seen,
        (std::vector<RegistryKey::Step>{
            RegistryKey::Step::KeepAside, RegistryKey::Step::Link, RegistryKey::Step::FlushFolder,
            RegistryKey::Step::Create, RegistryKey::Step::Write, RegistryKey::Step::Flush,
            RegistryKey::Step::Close, RegistryKey::Step::Replace, RegistryKey::Step::FlushFolder}))
        << "every step, in this order";
    EXPECT_EQ(HostBytes(kept), original);
    std::uint32_t type = 0;
    Result result;
    EXPECT_EQ(QueryBytes(stored.key, u"V108_State", type, result), Pattern(40));
}

// Every write reaches the disk in order: the new file is written and flushed before it is
// renamed over the value, and the folder is flushed after the rename; a copy kept aside (where
// no link can be made) is flushed before it takes its name, and the folder after that.
TEST(RegistryKey, TheDurableStepsOfAWriteComeInTheirOrder) {
    using Step = RegistryKey::Step;
    // The tail shared by all three rows. A row lists only what comes before it, so keeping aside
    // is tested as something added in front of an unchanged write.
    const std::vector<Step> write{Step::Create, Step::Write,   Step::Flush,
                                  Step::Close,  Step::Replace, Step::FlushFolder};
    const struct {
        const char* name;
        bool keepAside;
        bool linkFails;
        std::vector<Step> before; // the steps before the write's own
    } cases[] = {
        {"a value set", false, false, {}},
        {"kept aside by a link", true, false, {Step::KeepAside, Step::Link, Step::FlushFolder}},
        {"kept aside by a copy",
         true,
         true,
         {Step::KeepAside, Step::Link, Step::FlushCopy, Step::FlushFolder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the hook is set, so the steps of storing the first value are not recorded. A
        // new one for each row also gives each an empty place for the copy.
        StoredStateKey stored;
        const auto value = stored.folder / "V108_State.val";
        const auto kept = stored.folder / "V108_State%2Eunreadable.val";
        const Bytes written = Pattern(40);
        std::vector<Step> seen;
        {
            const StepHook hook([&](Step step) {
                seen.push_back(step);
                // The rename comes after the flush of what it names, and before the folder's.
                const bool renamed = std::count(seen.begin(), seen.end(), Step::Replace) > 0;
                // Both sides are truth values: the old bytes stand exactly when no rename has
                // happened yet. At Replace itself the step is already in the list but not yet
                // carried out, so the old bytes are still expected; at the last FlushFolder they
                // must be gone. The 40-byte pattern never equals the stored 2248, so the two
                // states cannot be confused.
                EXPECT_EQ(HostBytes(value) == stored.bytes, !renamed || step == Step::Replace);
                if (step == Step::FlushCopy) {
                    EXPECT_FALSE(std::filesystem::exists(kept)) << "named before it is flushed";
                }
                // EXDEV is what the host gives for a link across file systems. Only the link step
                // fails, and only in the row that asks for it; the call as a whole still has to
                // end with Ok by way of a copy.
                return step == Step::Link && c.linkFails ? EXDEV : 0;
            });
            std::u16string keptAs;
            bool asideMade = false;
            ASSERT_EQ(c.keepAside
                          ? stored.key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                                       RegistryKey::kTypeBinary, written, keptAs,
                                                       asideMade)
                          : stored.key.Set(u"V108_State", RegistryKey::kTypeBinary, written),
                      Result::Ok);
        }
        std::vector<Step> expected = c.before;
        expected.insert(expected.end(), write.begin(), write.end());
        EXPECT_EQ(seen, expected);
        if (c.keepAside) {
            EXPECT_EQ(HostBytes(kept), stored.bytes) << "the original kept";
        }
    }
}

// A file whose standing cannot be looked at (its folder may be listed but not searched) is not
// taken for no file: nothing is kept or written, and the host's error says why.
TEST(RegistryKey, AFileThatCannotBeLookedAtIsNotTakenForNone) {
    StoredStateKey stored;
    const auto value = stored.folder / "V108_State.val";
    RegistryKey::Stamp expected;
    std::uint32_t type = 0;
    Bytes buffer(4096);
    std::size_t size = 0;
    // The stamp taken here describes the file as it was read, and the file is not changed
    // afterwards. Any answer of Changed further down would therefore be wrong.
    ASSERT_EQ(stored.key.Query(u"V108_State", type, buffer, size, expected), Result::Ok);
    // Read permission without search permission: the name V108_State.val can still be listed, but
    // asking the host about the file behind it fails with EACCES. The key thus knows that
    // something is there and cannot tell whether it is the file of the stamp.
    ASSERT_EQ(::chmod(stored.folder.c_str(), 0444), 0);
    Result result = Result::Ok;
    std::u16string keptAs;
    bool asideMade = false;
    {
        PermissionsHonoured honoured;
        // The result is held in a variable and judged only once the folder has its rights back,
        // since the checks on the file need them.
        result = stored.key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                            RegistryKey::kTypeBinary, Pattern(40), keptAs,
                                            asideMade, &expected);
    }
    ASSERT_EQ(::chmod(stored.folder.c_str(), 0700), 0);
    EXPECT_EQ(result, Result::Failed) << "not Changed: the file is still the one read";
    EXPECT_EQ(stored.key.LastError(), EACCES);
    EXPECT_FALSE(asideMade);
    EXPECT_EQ(HostBytes(value), stored.bytes);
    EXPECT_EQ(Entries(stored.folder), std::vector<std::string>{"V108_State.val"});

    // Nor when the file can no longer be looked at once the new value is written, just before
    // its rename.
    {
        // By the time of Close the temporary file is written, so taking the search right away here
        // leaves only the look at the old file and the rename still to come. The stamp has to be
        // compared again at that point: an earlier match does not cover what happens during the
        // write.
        const StepHook hook([&](RegistryKey::Step step) {
            if (step == RegistryKey::Step::Close) {
                ::chmod(stored.folder.c_str(), 0600);
            }
            return 0;
        });
        PermissionsHonoured honoured;
        // Set is given the same stamp, which is still true of the file. A look that fails must
        // stop the rename with the host's error, as going on could replace a file nobody has
        // checked.
        result = stored.key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(40), &expected);
    }
    ASSERT_EQ(::chmod(stored.folder.c_str(), 0700), 0);
    EXPECT_EQ(result, Result::Failed);
    EXPECT_EQ(stored.key.LastError(), EACCES);
    EXPECT_EQ(HostBytes(value), stored.bytes);
}

// What cannot be linked (a folder) is moved aside, and moved back when the new value cannot be
// written.
TEST(RegistryKey, AFolderInTheValuesPlaceIsMovedAsideAndBackWhenTheWriteFails) {
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    const auto folder = GameKeyFolder(folders);
    // The host gives no hard links to folders, so the usual way of adding a second name before the
    // write is closed. Moving is what remains, and for that time the value's name stands empty,
    // which is why a failed write has to move the folder back.
    std::filesystem::create_directory(folder / "V108_State.val");
    std::u16string keptAs;
    bool asideMade = false;
    {
        const StepHook hook(
            [](RegistryKey::Step step) { return step == RegistryKey::Step::Write ? ENOSPC : 0; });
        EXPECT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                      RegistryKey::kTypeBinary, Pattern(5), keptAs, asideMade),
                  Result::Failed);
    }
    // The keeping had succeeded before the write failed, so the flag stays true even though the
    // folder is in its old place again.
    EXPECT_TRUE(asideMade);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"V108_State.val"});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "V108_State.val")) << "back in place";

    ASSERT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable", RegistryKey::kTypeBinary,
                                  Pattern(5), keptAs, asideMade),
              Result::Ok);
    // The plain name is free, without a .2, because the failed attempt before it left nothing
    // behind under that name.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "V108_State%2Eunreadable.val"));
    std::uint32_t type = 0;
    Result result;
    EXPECT_EQ(QueryBytes(key, u"V108_State", type, result), Pattern(5));
}

// A write made against the stamp of the file read replaces only that file: another writer's
// file, or one where none was read, stays.
TEST(RegistryKey, AWriteAgainstAStampNeverReplacesAnotherFile) {
    StoredStateKey stored;
    RegistryKey& key = stored.key;
    const auto value = stored.folder / "V108_State.val";
    Bytes buffer(8192);
    std::uint32_t type = 0;
    std::size_t size = 0;
    RegistryKey::Stamp read;
    ASSERT_EQ(key.Query(u"V108_State", type, buffer, size, read), Result::Ok);
    EXPECT_TRUE(read.present);
    RegistryKey::Stamp written;
    // The first stamp is the file that may be replaced, the second receives the stamp of the file
    // just written. A caller can pass that one on to its next write without reading the value
    // again.
    ASSERT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(20), &read, &written),
              Result::Ok);
    RegistryKey::Stamp again;
    ASSERT_EQ(key.Query(u"V108_State", type, buffer, size, again), Result::Ok);
    EXPECT_EQ(again, written) << "the stamp of what was written";
    EXPECT_NE(again, read);

    std::u16string keptAs;
    bool asideMade = false;
    const struct {
        const char* name;
        // A plain function pointer is enough, as the changes below capture nothing and get the
        // path handed in.
        void (*change)(const std::filesystem::path&);
    } changes[] = {
        {"replaced", [](const std::filesystem::path& p) { ScratchFolders::Write(p, "another"); }},
        {"grown in place",
         [](const std::filesystem::path& p) {
             // Appending keeps the same file under the same name, so a stamp that knew only which
             // file it was would miss this change.
             std::ofstream(p, std::ios::binary | std::ios::app) << "more";
         }},
        {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // With nullptr for the expected stamp the write is unconditional, which repairs whatever
        // the round before left, including a missing file, and gives this round its own fresh
        // stamp.
        ASSERT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(20), nullptr, &written),
                  Result::Ok);
        c.change(value);
        // After a removal HostBytes gives an empty string before and after, so it is this flag
        // that shows whether a refused write made a file all the same.
        const bool there = std::filesystem::exists(value);
        const std::string changed = HostBytes(value);
        EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(21), &written),
                  Result::Changed);
        // With the file removed there is nothing that could be kept aside, so that row tries Set
        // alone.
        if (there) {
            EXPECT_EQ(key.KeepAsideAndSet(u"V108_State", u"V108_State.unreadable",
                                          RegistryKey::kTypeBinary, Pattern(21), keptAs, asideMade,
                                          &written),
                      Result::Changed);
        }
        EXPECT_EQ(std::filesystem::exists(value), there);
        EXPECT_EQ(HostBytes(value), changed) << "the other file stays";
        // One entry, or none after the removal: the refused calls have cleared away their
        // temporary file and any copy they had begun.
        EXPECT_EQ(Entries(stored.folder).size(), there ? 1u : 0u) << "nothing else left";
    }

    // None was read, and one is there now.
    const RegistryKey::Stamp none;
    ScratchFolders::Write(value, "written meanwhile");
    EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(22), &none),
              Result::Changed);
    EXPECT_EQ(HostBytes(value), "written meanwhile");
    std::filesystem::remove(value);
    EXPECT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Pattern(22), &none), Result::Ok);
}

TEST(RegistryKey, StaleTemporaryFilesAreRemovedFromEveryKey) {
    ScratchFolders folders;
    RegistryKey key;
    ASSERT_EQ(key.Create(kMachine, kGameKey, RegistryKey::Access::ReadWrite), Result::Ok);
    ASSERT_EQ(key.Set(u"V108_State", RegistryKey::kTypeBinary, Bytes{1, 2}), Result::Ok);
    const auto folder = GameKeyFolder(folders);
    const auto above = folder.parent_path();
    // One leftover in the game's own key and one in the key above it, so the sweep has to visit
    // keys at more than one level.
    ScratchFolders::Write(folder / ".tmp-Ab12Cd", "OrvR\x03");
    ScratchFolders::Write(above / ".tmp-Zz99Yy", "");
    // Names no write makes: mkostemp puts six letters or digits after the prefix.
    for (const char* other : {".tmp-notes.txt", ".tmp-Ab12C", ".tmp-Ab12Cd7", ".tmp-Ab_2Cd",
                              ".tmp-Ab12Cd.val", "tmp-Ab12Cd"}) {
        // Each name misses the form in one way: five characters after the prefix, seven, an
        // underscore among them, something added behind, or no leading dot.
        ScratchFolders::Write(folder / other, "the player's");
    }
    ScratchFolders::Write(folders.Data() / "outside" / ".tmp-keep", "not the registry's");
    std::filesystem::create_symlink(folders.Data() / "outside", above / "linked");
    // Here the name does fit, with six letters after the prefix, so only its being a folder keeps
    // it from being removed.
    std::filesystem::create_directory(folder / ".tmp-folder");

    // The sweep is asked of the class and needs no open key. The count covers the two files
    // written above, one from each level.
    EXPECT_EQ(RegistryKey::RemoveStaleTemporaries(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / ".tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(above / ".tmp-Zz99Yy"));
    EXPECT_TRUE(std::filesystem::exists(folders.Data() / "outside" / ".tmp-keep"))
        << "links are not followed";
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".tmp-folder")) << "only files";
    EXPECT_TRUE(std::filesystem::exists(folder / ".tmp-notes.txt")) << "not a name writes make";
    // The six names that do not fit, the folder and the value's own file make eight. A count
    // catches a wrongly removed name that has no check of its own here.
    EXPECT_EQ(Entries(folder).size(), 8u) << "every other name stays";
    std::uint32_t type = 0;
    Result result;
    EXPECT_EQ(QueryBytes(key, u"V108_State", type, result), (Bytes{1, 2})) << "values stay";
}

} // namespace
