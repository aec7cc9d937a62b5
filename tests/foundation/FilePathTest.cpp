// FilePath: the extension rule the puzzle files are named by, and opening folder + name.
#include "foundation/FilePath.h"

#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A String may have no buffer at all, and building a u16string from a null pointer is not allowed,
// so that case becomes the empty text.
std::u16string Text(const String& s) {
    return s.Buffer() ? s.Buffer() : u"";
}

TEST(FilePath, SetExtensionReplacesFromTheFirstDot) {
    const struct {
        const char* why;
        const char16_t* name;
        const char16_t* pattern;
        bool changed;
        const char16_t* expected;
    } cases[] = {
        {"no extension yet", u"board", u"*.mvn", true, u"board.mvn"},
        {"other extension", u"board.sdk", u"*.mvn", true, u"board.mvn"},
        {"several dots", u"my.puzzle.txt", u"*.sdk", true, u"my.sdk"},
        {"leading dot", u".hidden", u"*.sdk", true, u".sdk"},
        {"empty pattern", u"board", u"", false, u"board"},
        {"empty name", u"", u"*.sdk", false, u""},
    };
    for (const auto& c : cases) {
        FilePath path;
        path.Set(String(c.name), String(u"\\Puzzles\\"));
        // The mark is set beforehand because Set clears it: if it is gone afterwards, the new name
        // went through Set, and if it is still there, nothing was changed.
        path.SetFolderEntry(true);
        EXPECT_EQ(path.SetExtension(String(c.pattern)), c.changed) << c.why;
        EXPECT_EQ(Text(path.Name()), c.expected) << c.why;
        EXPECT_EQ(Text(path.Folder()), u"\\Puzzles\\") << c.why << ": the folder stays";
        EXPECT_EQ(path.IsFolderEntry(), !c.changed) << c.why << ": a change goes through Set";
    }
}

TEST(FilePath, OpensOnlyFilesThatExist) {
    ScratchFolders folders;
    ScratchFolders::Write(folders.Data() / "Puzzles" / "Easy.sdk", "board");
    std::filesystem::create_directories(folders.Data() / "Puzzles" / "Folder.sdk");
    // The link exists and its name looks like a puzzle file, but it leads to a device that never
    // reaches an end, so OpenRead must refuse it by its kind.
    std::filesystem::create_symlink("/dev/zero", folders.Data() / "Puzzles" / "Zero.sdk");
    const struct {
        const char* why;
        const char16_t* name;
        bool exists;
        bool opens;
    } cases[] = {
        {"a file", u"Easy.sdk", true, true},
        {"a file in other case", u"easy.SDK", true, true},
        {"an empty name", u"", false, false},
        {"a missing file", u"Hard.sdk", false, false},
        {"a folder", u"Folder.sdk", true, false},
        {"a refused name", u"..\\..\\etc", false, false},
        {"a link to an endless device", u"Zero.sdk", true, false},
    };
    for (const auto& c : cases) {
        FilePath path;
        path.Set(String(c.name), String(u"\\Puzzles\\"));
        // Set up before the calls, so that a case which would otherwise wait forever is covered
        // from its first access to the file.
        const Watchdog watchdog(c.why);
        EXPECT_EQ(path.Exists(), c.exists) << c.why;
        EXPECT_EQ(path.OpenRead(), c.opens) << c.why;
        EXPECT_EQ(path.IsOpen(), c.opens) << c.why;
        EXPECT_EQ(path.Stream() != nullptr, c.opens) << c.why;
    }
}

TEST(FilePath, WritesReadsBackAndDeletes) {
    ScratchFolders folders;
    std::filesystem::create_directories(folders.Data() / "Puzzles");
    FilePath path;
    path.Set(String(u"mine.sdk"), String(u"\\Puzzles\\"));
    ASSERT_TRUE(path.OpenWrite());
    EXPECT_EQ(Text(path.FullPath()), u"\\Puzzles\\mine.sdk");
    // The digits may still sit in the stream's buffer. They reach the disk when the writer is
    // closed, so OpenRead has to close it before it opens the file again.
    std::fputs("123456789", path.Stream());
    ASSERT_TRUE(path.OpenRead()) << "reopening closes the writer first";
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, path.Stream()), nullptr);
    EXPECT_STREQ(line, "123456789");
    // Closed before deleting, so the path holds no stream to a file that is gone.
    path.Close();
    EXPECT_FALSE(path.IsOpen());
    EXPECT_TRUE(path.Delete());
    EXPECT_FALSE(path.Exists());

    // With no name the full path would be just the folder, so writing is refused before anything
    // is opened.
    FilePath unnamed;
    unnamed.Set(String(u""), String(u"\\Puzzles\\"));
    EXPECT_FALSE(unnamed.OpenWrite()) << "an empty name names the folder itself";
}

} // namespace
