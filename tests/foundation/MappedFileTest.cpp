// MappedFile: names in the program's folder or whole device paths, mapped whole and read-only.
#include "foundation/MappedFile.h"

#include "tests/support/FifoGuard.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// Opens files by name and compares the mapped bytes with what was written to scratch folders. A
// file that is not open reads as empty text, so the refused names share one table with the good
// ones. Each case opens fonts.vfs first and then the name under test on the same object, so a
// refused name must also drop the earlier mapping.
std::string Contents(const MappedFile& file) {
    if (!file.IsOpen()) {
        return "";
    }
    return std::string(reinterpret_cast<const char*>(file.Start()), file.Size());
}

TEST(MappedFile, MapsWholeFilesByProgramOrDevicePath) {
    ScratchFolders folders;
    ScratchFolders::Write(folders.Program() / "fonts.vfs", "program folder");
    ScratchFolders::Write(folders.Data() / "Skins" / "fonts.vfs", "device root");
    ScratchFolders::Write(folders.Program() / "empty.vfs", "");
    const std::filesystem::path fifo = folders.Program() / "fifo.vfs";
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be dealt with without such a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, folders.Program() / "to-fifo.vfs");
    std::filesystem::create_symlink(folders.Program() / "fonts.vfs",
                                    folders.Program() / "to-fonts.vfs");
    std::filesystem::create_directory(folders.Program() / "folder.vfs");
    // A character device has no length that could be mapped whole.
    std::filesystem::create_symlink("/dev/zero", folders.Program() / "zero.vfs");
    const struct {
        const char16_t* name;
        bool opens;
        const char* contents;
    } cases[] = {
        {u"fonts.vfs", true, "program folder"},
        {u"FONTS.VFS", true, "program folder"},
        {u"\\Skins\\fonts.vfs", true, "device root"},
        {u"\\fonts.vfs", false, ""},
        {u"missing.vfs", false, ""},
        {u"empty.vfs", false, ""},
        {u"..\\fonts.vfs", false, ""},
        {u"to-fonts.vfs", true, "program folder"},
        {u"fifo.vfs", false, ""}, // at once, without waiting for a writer
        {u"to-fifo.vfs", false, ""},
        {u"folder.vfs", false, ""},
        {u"zero.vfs", false, ""}, // a device that never ends
    };
    for (const auto& c : cases) {
        MappedFile file;
        ASSERT_TRUE(file.Open(u"fonts.vfs")) << "a mapping to be released first";
        // A new guard for each case, so one case's result cannot carry over into the next.
        FifoGuard guard(fifo);
        const Watchdog watchdog("opening a mapping");
        EXPECT_EQ(file.Open(c.name), c.opens);
        EXPECT_FALSE(guard.Released()) << "waited on the FIFO";
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(Contents(file), c.contents);
        // Holds after a refused open too, where both sides must be zero.
        EXPECT_EQ(file.End() - file.Start(), static_cast<std::ptrdiff_t>(file.Size()));
    }
}

} // namespace
