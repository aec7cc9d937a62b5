// Replacing a file whole: the file named keeps its old contents until the commit, and every way
// a save can fail (a refused path, a data folder that cannot be made, a failed write, a failed
// rename) leaves it as it was and no temporary file behind, and tells the host's reason; what a
// killed save left is swept, and nothing else.
#include "platform/ReplacementFile.h"

#include "platform/UserDataFolder.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/ScratchFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests name a file in two ways: as a backslash path given to ReplacementFile, and through Host to
// look at the disk directly, so results are checked without relying on the class under test.
// GoogleTest builds a new fixture object for each test, so m_folders is not shared between them.
class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override { ScratchFolders::Write(Host("old.sdk"), "old"); }

    fs::path Host(const char* name) const { return m_folders.Data() / "Puzzles" / name; }
    // A file that cannot be opened reads as an empty string, the same as an empty file, so the
    // tests use Entries to tell whether a file exists.
    std::string Contents(const char* name) const {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lists dot names too, which is how a leftover temporary file would show up. It does not
    // descend into subfolders. The iterator's order is unspecified, hence the sort, which goes by
    // byte value: "Hard" comes before "old.sdk".
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folders.Data() / "Puzzles")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolders m_folders;
};

TEST_F(ReplacementFileTest, CommitMovesTheNewContentsOverTheOld) {
    ::chmod(Host("old.sdk").c_str(), 0640);
    ReplacementFile file;
    // The case differs from the name on disk on purpose. The commit must land on the existing
    // old.sdk, and the single entry checked below shows that no second spelling was created.
    ASSERT_TRUE(file.Open(u"\\PUZZLES\\Old.sdk"));
    std::fputs("new", file.Stream());
    // Without the flush the new bytes could still sit in the stream's buffer, and the next check
    // would pass even if the stream wrote straight into old.sdk.
    std::fflush(file.Stream());
    EXPECT_EQ(Contents("old.sdk"), "old") << "nothing changes before the commit";
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Contents("old.sdk"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.sdk"});
    // Mode 0640 is owner read and write plus group read. A rename brings the temporary file's own
    // mode with it, so the old mode has to be carried over explicitly.
    EXPECT_EQ(fs::status(Host("old.sdk")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the replaced file keeps its permissions";
    EXPECT_EQ(file.Stream(), nullptr);
}

TEST_F(ReplacementFileTest, CommitMakesAFileThatWasNotThere) {
    ReplacementFile file;
    ASSERT_TRUE(file.Open(u"\\Puzzles\\new.sdk"));
    std::fputs("fresh", file.Stream());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Contents("new.sdk"), "fresh");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"new.sdk", "old.sdk"}));
}

TEST_F(ReplacementFileTest, UncommittedContentsAreDiscarded) {
    {
        // Leaving this scope destroys the object with neither Commit nor Discard called, so the
        // destructor alone has to clean up.
        ReplacementFile file;
        ASSERT_TRUE(file.Open(u"\\Puzzles\\old.sdk"));
        std::fputs("half a save", file.Stream());
    }
    ReplacementFile discarded;
    ASSERT_TRUE(discarded.Open(u"\\Puzzles\\old.sdk"));
    discarded.Discard();
    EXPECT_FALSE(discarded.Commit()) << "nothing left to commit";
    EXPECT_EQ(Contents("old.sdk"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.sdk"});
}

TEST_F(ReplacementFileTest, AFailedWriteKeepsTheOldFile) {
    ReplacementFile file;
    ASSERT_TRUE(file.Open(u"\\Puzzles\\old.sdk"));
    // The stream now writes to a device that is always full.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // Swaps the descriptor underneath the stream, which does not notice. The three bytes of "new"
    // fit in its buffer, so the write error appears only when they are flushed, and Commit has to
    // catch it there.
    ASSERT_GE(::dup2(full, ::fileno(file.Stream())), 0);
    ::close(full);
    std::fputs("new", file.Stream());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Contents("old.sdk"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.sdk"});
}

TEST_F(ReplacementFileTest, AFailedRenameKeepsWhatIsThere) {
    ReplacementFile file;
    ASSERT_TRUE(file.Open(u"\\Puzzles\\taken.sdk"));
    // The folder is made after Open because Open refuses a path that names a folder. Renaming a
    // file over a directory fails, so the error arises in Commit's last step, with the contents
    // already written.
    fs::create_directories(Host("taken.sdk") / "inside");
    std::fputs("new", file.Stream());
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(fs::is_directory(Host("taken.sdk") / "inside"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old.sdk", "taken.sdk"}));
}

TEST_F(ReplacementFileTest, RefusedPathsOpenNothing) {
    ScratchFolders::Write(m_folders.Data() / "Blocked", "in the way");
    const struct {
        const char* why;
        std::u16string path;
        int error = 0;              // the host's, 0 where the name is to blame
        const char* data = nullptr; // where the data folder is moved, below the scratch one
    } cases[] = {
        {"the folder itself", u"\\Puzzles\\"},
        {"a folder", u"\\Puzzles"},
        {"a missing folder", u"\\Nowhere\\board.sdk", ENOENT},
        {"a refused name", u"\\Puzzles\\a|b.sdk"},
        {"a climb out of the root", u"\\..\\board.sdk"},
        {"a file where the data folder belongs", u"\\Puzzles\\old.sdk", ENOTDIR, "Blocked"},
        {"a data folder below a file", u"\\Puzzles\\old.sdk", ENOTDIR, "Blocked/data"},
    };
    for (const auto& c : cases) {
        // A null data keeps the usual scratch folder. "Blocked" puts a regular file where the data
        // folder should be, and "Blocked/data" needs a folder below that file; both give ENOTDIR.
        const fs::path data = c.data ? m_folders.Data() / c.data : m_folders.Data();
        const EnvironmentValue moved(UserDataFolder::kVariable, data.c_str());
        ReplacementFile file;
        EXPECT_FALSE(file.Open(c.path)) << c.why;
        EXPECT_EQ(file.Stream(), nullptr) << c.why;
        EXPECT_EQ(file.Error(), c.error) << c.why;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.sdk"});
    EXPECT_EQ(Contents("old.sdk"), "old");
    // A refused Open must not create the missing parent folder.
    EXPECT_FALSE(fs::exists(m_folders.Data() / "Nowhere"));
    EXPECT_EQ(fs::status(m_folders.Data() / "Blocked").type(), fs::file_type::regular);
}

TEST_F(ReplacementFileTest, StaleTemporariesAreSweptAndNothingElse) {
    ScratchFolders::Write(Host(".orv-4242-1.tmp"), "killed midway");
    ScratchFolders::Write(Host(".orv-7-12.tmp"), "");
    ScratchFolders::Write(Host(".orv-4242-x.tmp"), "not a name the saves make");
    ScratchFolders::Write(Host(".orv--1.tmp"), "");
    // Numbers no save writes: a leading zero, more digits than a process id or a count holds.
    ScratchFolders::Write(Host(".orv-0123-8.tmp"), "");
    ScratchFolders::Write(Host(".orv-12-08.tmp"), "");
    ScratchFolders::Write(Host(".orv-4194305-1.tmp"), "");
    ScratchFolders::Write(Host(".orv-1-4294967296.tmp"), "");
    // Too long even for 64 bits, so a parser that wraps or stops early would wrongly accept it.
    ScratchFolders::Write(Host(".orv-12345678901234567890123-1.tmp"), "");
    // Some number parsers accept a sign, so this checks that only digits count.
    ScratchFolders::Write(Host(".orv-1-+1.tmp"), "");
    ScratchFolders::Write(Host("orv-1-1.tmp"), "");
    ScratchFolders::Write(Host(".orv-1-1.tmp.sdk"), "");
    ScratchFolders::Write(Host("Hard") / ".orv-5-5.tmp", "below the folder");
    ScratchFolders::Write(m_folders.Data() / "outside.sdk", "linked");
    // The name matches but the entry is a link. Both the link and its target must survive, as must
    // the directory with a matching name below.
    fs::create_symlink(m_folders.Data() / "outside.sdk", Host(".orv-6-6.tmp"));
    fs::create_directory(Host(".orv-8-8.tmp"));

    // These are the upper limits, and they are inclusive: 4194304 is swept while 4194305 above is
    // kept, and 4294967295 is swept while 4294967296 is kept.
    ScratchFolders::Write(Host(".orv-4194304-4294967295.tmp"), "the largest numbers");

    // The three are .orv-4242-1.tmp, .orv-7-12.tmp and the one with the largest numbers.
    EXPECT_EQ(ReplacementFile::RemoveStaleTemporaries(u"\\puzzles\\"), 3);
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{".orv--1.tmp", ".orv-0123-8.tmp", ".orv-1-+1.tmp",
                                        ".orv-1-1.tmp.sdk", ".orv-1-4294967296.tmp",
                                        ".orv-12-08.tmp", ".orv-12345678901234567890123-1.tmp",
                                        ".orv-4194305-1.tmp", ".orv-4242-x.tmp", ".orv-6-6.tmp",
                                        ".orv-8-8.tmp", "Hard", "old.sdk", "orv-1-1.tmp"}));
    EXPECT_TRUE(fs::exists(Host("Hard") / ".orv-5-5.tmp"));
    EXPECT_TRUE(fs::exists(m_folders.Data() / "outside.sdk"));
    // A missing folder and a path out of the root both count as nothing removed, and the sweep
    // does not create the folder.
    EXPECT_EQ(ReplacementFile::RemoveStaleTemporaries(u"\\Nowhere\\"), 0);
    EXPECT_EQ(ReplacementFile::RemoveStaleTemporaries(u"\\..\\"), 0);
    EXPECT_FALSE(fs::exists(m_folders.Data() / "Nowhere"));

    // A temporary the saves make now has the name that is swept.
    ReplacementFile file;
    ASSERT_TRUE(file.Open(u"\\Puzzles\\new.sdk"));
    // The sweep also takes the temporary file of a save that is still open, so it must not run on
    // a folder in the middle of a save. Commit then has nothing to rename and fails.
    EXPECT_EQ(ReplacementFile::RemoveStaleTemporaries(u"\\Puzzles\\"), 1);
    EXPECT_FALSE(file.Commit()) << "its temporary file is gone";
}

} // namespace
