// Device paths onto host paths: the two mapped roots, names matched without regard to letter
// case, refused escapes, and the file operations over them.
#include "platform/DeviceFiles.h"

#include "tests/support/FifoGuard.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Which base folder a device path must land under. Refused means that HostPath returns no path at
// all.
enum class Root { Data, Program, Refused };

struct Mapping {
    const char* why;
    std::u16string device;
    Root root;
    // Empty means the root itself. Refused cases leave it empty too, and there it is not looked
    // at.
    const char* host; // below the root
};

TEST(DeviceFiles, MapsDevicePathsOntoTheProgramAndDataFolders) {
    // Must exist before a path is mapped, since the expected results lie under its two folders.
    ScratchFolders folders;
    const Mapping cases[] = {
        {"program folder", u"\\Program Files\\Orvilane\\fonts.vfs", Root::Program, "fonts.vfs"},
        {"program folder in other case", u"\\PROGRAM FILES\\orvilane\\fonts.vfs", Root::Program,
         "fonts.vfs"},
        {"program folder itself", u"\\Program Files\\Orvilane\\", Root::Program, ""},
        {"root", u"\\", Root::Data, ""},
        {"nested", u"\\Puzzles\\Hard\\board.sdk", Root::Data, "Puzzles/Hard/board.sdk"},
        {"no leading backslash", u"board.sdk", Root::Data, "board.sdk"},
        {"forward slashes", u"/Puzzles/board.sdk", Root::Data, "Puzzles/board.sdk"},
        {"doubled separators", u"\\\\Puzzles\\\\board.sdk", Root::Data, "Puzzles/board.sdk"},
        {"host absolute path stays in the root", u"/etc/passwd", Root::Data, "etc/passwd"},
        {"other program files", u"\\Program Files\\Other\\x", Root::Data, "Program Files/Other/x"},
        {"non-ASCII name", u"\\Rätsel.sdk", Root::Data, "R\xC3\xA4tsel.sdk"},
        {"parent at the root", u"\\..\\etc\\passwd", Root::Refused, ""},
        {"parent deeper down", u"\\Puzzles\\..\\..\\x", Root::Refused, ""},
        {"parent out of the program folder", u"\\Program Files\\Orvilane\\..\\..\\x", Root::Refused,
         ""},
        {"bare parent", u"..", Root::Refused, ""},
        {"current folder", u"\\.\\x", Root::Refused, ""},
        {"drive letter", u"C:\\Windows\\x", Root::Refused, ""},
        {"wildcard", u"\\*.sdk", Root::Refused, ""},
        {"control character", u"\\a\nb", Root::Refused, ""},
        {"NUL inside", std::u16string(u"\\a\0b", 4), Root::Refused, ""},
        {"unpaired surrogate", u"\\a\xD800", Root::Refused, ""},
        {"longer than the device allowed", u"\\" + std::u16string(260, u'a'), Root::Refused, ""},
    };
    for (const Mapping& c : cases) {
        const std::optional<fs::path> host = DeviceFiles::HostPath(c.device);
        if (c.root == Root::Refused) {
            EXPECT_FALSE(host) << c.why << ": " << host.value_or("").string();
            // There is no host path to compare, and the ASSERT below would end the whole test at
            // the first refused case.
            continue;
        }
        ASSERT_TRUE(host) << c.why;
        const fs::path& base = c.root == Root::Data ? folders.Data() : folders.Program();
        // The empty name is compared with the bare base, because base / "" would add a trailing
        // separator and no longer be equal.
        EXPECT_EQ(*host, *c.host ? base / c.host : base) << c.why;
    }
}

TEST(DeviceFiles, MatchesExistingNamesWithoutRegardToCase) {
    ScratchFolders folders;
    ScratchFolders::Write(folders.Data() / "Puzzles" / "Board.SDK", "x");
    // The two names differ only in case, so the host file system must tell case apart.
    // \Twice\A.SDK equals neither, and A.sdk is taken because 'A' (0x41) sorts before 'a' (0x61).
    ScratchFolders::Write(folders.Data() / "Twice" / "a.sdk", "lower");
    ScratchFolders::Write(folders.Data() / "Twice" / "A.sdk", "upper");
    ScratchFolders::Write(folders.Program() / "Fonts.VFS", "f");
    const struct {
        const char* why;
        std::u16string device;
        fs::path expected;
    } cases[] = {
        {"every name in other case", u"\\puzzles\\board.sdk",
         folders.Data() / "Puzzles" / "Board.SDK"},
        {"a missing name below a matched folder is kept as given", u"\\PUZZLES\\New.sdk",
         folders.Data() / "Puzzles" / "New.sdk"},
        {"the exact name wins", u"\\Twice\\a.sdk", folders.Data() / "Twice" / "a.sdk"},
        {"otherwise the first in byte order", u"\\Twice\\A.SDK",
         folders.Data() / "Twice" / "A.sdk"},
        {"program folder", u"\\Program Files\\Orvilane\\fonts.vfs",
         folders.Program() / "Fonts.VFS"},
    };
    for (const auto& c : cases) {
        // HostPath returns an optional, so a refused path shows up here as a plain mismatch.
        EXPECT_EQ(DeviceFiles::HostPath(c.device), c.expected) << c.why;
    }
}

TEST(DeviceFiles, OpensCreatesAndDeletesThroughDevicePaths) {
    ScratchFolders folders;
    ASSERT_TRUE(DeviceFiles::CreateFolder(u"\\Puzzles"));
    // A case-sensitive host would gladly make a second folder of this name, so the refusal shows
    // that existing names are matched first.
    EXPECT_FALSE(DeviceFiles::CreateFolder(u"\\puzzles")) << "exists already";
    EXPECT_FALSE(DeviceFiles::CreateFolder(u"\\Missing\\Inner")) << "parent missing";
    EXPECT_TRUE(DeviceFiles::IsFolder(u"\\PUZZLES"));

    std::FILE* file = DeviceFiles::Open(u"\\Puzzles\\mine.sdk", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("123", file);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(folders.Data() / "Puzzles" / "mine.sdk"));
    // Folder and file are both asked for in another case than they were created in.
    EXPECT_TRUE(DeviceFiles::Exists(u"\\puzzles\\MINE.SDK"));

    EXPECT_EQ(DeviceFiles::Open(u"\\Missing\\x.sdk", "w"), nullptr) << "folders are not made";
    EXPECT_EQ(DeviceFiles::Open(u"\\Puzzles", "r"), nullptr) << "a folder is no file";
    EXPECT_EQ(DeviceFiles::Open(u"\\Puzzles\\", "w+"), nullptr) << "an empty name";
    EXPECT_EQ(DeviceFiles::Open(u"\\..\\x", "w"), nullptr) << "a refused path";

    EXPECT_FALSE(DeviceFiles::DeleteFile(u"\\Puzzles")) << "folders are not deleted";
    EXPECT_TRUE(DeviceFiles::DeleteFile(u"\\PUZZLES\\Mine.sdk"));
    EXPECT_FALSE(DeviceFiles::DeleteFile(u"\\Puzzles\\mine.sdk")) << "already gone";
    EXPECT_FALSE(DeviceFiles::Exists(u"\\Puzzles\\mine.sdk"));
}

// Only regular files open, in every mode: anything else is refused at once, a FIFO without
// waiting for its other end.
TEST(DeviceFiles, OpensOnlyRegularFilesAndNeverWaits) {
    ScratchFolders folders;
    const fs::path puzzles = folders.Data() / "Puzzles";
    ScratchFolders::Write(puzzles / "plain.sdk", "123");
    // A plain open of a FIFO for reading or for writing waits until the other end is opened too,
    // which would hang the test.
    ASSERT_EQ(::mkfifo((puzzles / "fifo.sdk").c_str(), 0600), 0);
    fs::create_directory(puzzles / "folder.sdk");
    fs::create_symlink(puzzles / "plain.sdk", puzzles / "to-plain.sdk");
    fs::create_symlink(puzzles / "fifo.sdk", puzzles / "to-fifo.sdk");
    fs::create_symlink(puzzles / "folder.sdk", puzzles / "to-folder.sdk");
    // A plain fopen could open these devices, so the refusal has to come from the kind of file
    // behind the link, not from a failed open. The link to plain.sdk shows that links as such are
    // accepted.
    fs::create_symlink("/dev/null", puzzles / "to-device.sdk");
    fs::create_symlink("/dev/zero", puzzles / "to-zero.sdk");
    const struct {
        const char16_t* name;
        bool opens;
    } cases[] = {
        {u"plain.sdk", true},      {u"to-plain.sdk", true}, {u"fifo.sdk", false},
        {u"to-fifo.sdk", false},   {u"folder.sdk", false},  {u"to-folder.sdk", false},
        {u"to-device.sdk", false}, {u"to-zero.sdk", false},
    };
    // Reading, updating, writing and appending each get every file. The "w" modes empty plain.sdk
    // on the way, which does no harm as its contents are not checked here.
    for (const char* mode : {"r", "rb", "r+", "w", "w+", "a"}) {
        for (const auto& c : cases) {
            const std::u16string path = std::u16string(u"\\Puzzles\\") + c.name;
            // Narrowing character by character is enough for the trace, as all the names are
            // ASCII.
            SCOPED_TRACE(std::string(mode) + " " + std::string(path.begin(), path.end()));
            // Made anew before each open, so that Released() tells of this one call and not of an
            // earlier case.
            FifoGuard guard(puzzles / "fifo.sdk");
            std::FILE* file = DeviceFiles::Open(path, mode);
            EXPECT_FALSE(guard.Released()) << "waited on the FIFO";
            EXPECT_EQ(file != nullptr, c.opens);
            if (file != nullptr) {
                std::fclose(file);
            }
        }
    }
    // A write mode must not have replaced the FIFO with a regular file either.
    EXPECT_EQ(fs::status(puzzles / "fifo.sdk").type(), fs::file_type::fifo) << "left as it was";
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string, the same as an
// empty file, so callers compare with text that is not empty.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An 'x' opens only a file that the open creates: a name already taken, even by a link, is
// refused and left as it was; reading creates nothing, so "r" with an 'x' is refused.
TEST(DeviceFiles, AnExclusiveModeOpensOnlyAFileItCreates) {
    ScratchFolders folders;
    const fs::path puzzles = folders.Data() / "Puzzles";
    ScratchFolders::Write(puzzles / "taken.sdk", "kept");
    fs::create_symlink(puzzles / "taken.sdk", puzzles / "to-taken.sdk");
    // Its target never exists. An exclusive open must still refuse the name, since the link itself
    // already takes it.
    fs::create_symlink(puzzles / "nothing.sdk", puzzles / "to-nothing.sdk");
    const struct {
        const char* mode;
        const char16_t* name;
        int error; // 0: opens
    } cases[] = {
        {"wx", u"new.sdk", 0},
        {"w+x", u"new.sdk", 0},
        {"wbx", u"new.sdk", 0},
        {"ax", u"new.sdk", 0},
        {"wx", u"taken.sdk", EEXIST},
        {"w+x", u"TAKEN.SDK", EEXIST},
        {"ax", u"taken.sdk", EEXIST},
        {"wx", u"to-taken.sdk", EEXIST},
        {"wx", u"to-nothing.sdk", EEXIST},
        {"rx", u"taken.sdk", EINVAL},
        {"r+x", u"taken.sdk", EINVAL},
    };
    for (const auto& c : cases) {
        const std::u16string path = std::u16string(u"\\Puzzles\\") + c.name;
        SCOPED_TRACE(std::string(c.mode) + " " + std::string(path.begin(), path.end()));
        // Cleared so that an error left over from an earlier case cannot pass for the one expected
        // below.
        errno = 0;
        std::FILE* file = DeviceFiles::Open(path, c.mode);
        // TAKEN.SDK is the case to watch: the host has no such name, so it is refused only if the
        // match with taken.sdk comes before the exclusive open.
        EXPECT_EQ(file != nullptr, c.error == 0);
        if (file != nullptr) {
            EXPECT_GE(std::fputs("new", file), 0);
            // Closing flushes the text, so it has to come before the file is read back.
            EXPECT_EQ(std::fclose(file), 0);
            EXPECT_EQ(Contents(puzzles / "new.sdk"), "new");
            // Every case that opens uses this name, and the next one would fail with EEXIST if the
            // file stayed.
            fs::remove(puzzles / "new.sdk");
        } else {
            EXPECT_EQ(errno, c.error);
        }
        // Checked after each case, since an open with "w" that got through would already have
        // emptied the file.
        EXPECT_EQ(Contents(puzzles / "taken.sdk"), "kept");
        EXPECT_FALSE(fs::exists(puzzles / "nothing.sdk")) << "made through a link";
    }
}

TEST(DeviceFiles, WritingMakesAMissingDataFolder) {
    ScratchFolders folders;
    // Two levels are missing, and both must be made. This holds for the data folder itself,
    // whereas a missing folder named in the device path, as in \Missing\x.sdk above, makes Open
    // fail.
    const fs::path moved = folders.Data() / "not" / "yet";
    ::setenv(UserDataFolder::kVariable, moved.c_str(), 1);
    std::FILE* file = DeviceFiles::Open(u"\\first.sdk", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(moved / "first.sdk"));
}

TEST(DeviceFiles, NamesTheModuleInTheProgramFolder) {
    const std::u16string module = DeviceFiles::ModuleFileName();
    const std::u16string folder = DeviceFiles::ProgramFolder();
    ASSERT_EQ(folder.back(), u'\\');
    // Also guards the substr calls below, which throw if the start lies past the end.
    ASSERT_GT(module.size(), folder.size());
    EXPECT_EQ(module.substr(0, folder.size()), folder);
    EXPECT_EQ(module.substr(folder.size()), u"platform_tests");
    // A bare name goes straight behind the folder, which already ends in a backslash. A path that
    // starts with a backslash comes back unchanged.
    EXPECT_EQ(DeviceFiles::ResolveProgramPath(u"fonts.vfs"), folder + u"fonts.vfs");
    EXPECT_EQ(DeviceFiles::ResolveProgramPath(u"\\x\\fonts.vfs"), u"\\x\\fonts.vfs");
}

} // namespace
