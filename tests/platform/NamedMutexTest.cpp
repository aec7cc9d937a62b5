// NamedMutex: the first holder of a name keeps it; others, in this process or another, learn
// that it exists until the holder lets go; the lock file is never a link or a FIFO; a holder
// whose lock file was removed or replaced knows it.
#include "platform/NamedMutex.h"

#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";

// What Create answers in a child process.
NamedMutex::Result CreateInChild(std::u16string_view name) {
    const pid_t child = ::fork();
    if (child == 0) {
        NamedMutex mutex;
        ::_exit(static_cast<int>(mutex.Create(name)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<NamedMutex::Result>(WEXITSTATUS(status));
}

TEST(NamedMutex, TheFirstHolderKeepsTheName) {
    ScratchFolders folders;
    NamedMutex first;
    ASSERT_EQ(first.Create(kTitle), NamedMutex::Result::Created);
    NamedMutex second;
    EXPECT_EQ(second.Create(kTitle), NamedMutex::Result::AlreadyExists) << "same process";
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(CreateInChild(kTitle), NamedMutex::Result::AlreadyExists) << "another process";
    EXPECT_EQ(second.Create(u"Orvilane! V2.01"), NamedMutex::Result::Created) << "another name";

    first.Close();
    EXPECT_EQ(CreateInChild(kTitle), NamedMutex::Result::Created) << "released";
    EXPECT_EQ(second.Create(kTitle), NamedMutex::Result::Created);
    EXPECT_EQ(first.Create(u""), NamedMutex::Result::Failed) << "no name";
}

TEST(NamedMutex, TheLockFileIsNeverMadeThroughALinkOrTakenFromAFifo) {
    ScratchFolders folders;
    const std::filesystem::path lock = *NamedMutex::LockPath(kTitle);
    std::filesystem::create_directories(lock.parent_path());
    const std::filesystem::path target = folders.Data() / "made-through-the-link";
    const struct {
        const char* why;
        void (*make)(const std::filesystem::path& lock, const std::filesystem::path& target);
    } cases[] = {
        {"a dangling link",
         [](const std::filesystem::path& l, const std::filesystem::path& t) {
             std::filesystem::create_symlink(t, l);
         }},
        {"a FIFO", [](const std::filesystem::path& l,
                      const std::filesystem::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(lock);
        c.make(lock, target);
        NamedMutex mutex;
        EXPECT_EQ(mutex.Create(kTitle), NamedMutex::Result::Failed);
        EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made where the link points";
    }
    std::filesystem::remove(lock);
    NamedMutex mutex;
    EXPECT_EQ(mutex.Create(kTitle), NamedMutex::Result::Created) << "a plain lock file again";
}

// Removing the lock file lets a later Create make the name anew beside the first holder: the
// first must be able to tell that it no longer holds the file at the path.
TEST(NamedMutex, AHolderKnowsWhenItsLockFileIsNoLongerAtItsPath) {
    ScratchFolders folders;
    const std::filesystem::path path = *NamedMutex::LockPath(kTitle);
    NamedMutex first;
    EXPECT_FALSE(first.IsStillAtItsPath()) << "nothing held";
    ASSERT_EQ(first.Create(kTitle), NamedMutex::Result::Created);
    EXPECT_TRUE(first.IsStillAtItsPath());

    ASSERT_TRUE(std::filesystem::remove(path));
    EXPECT_FALSE(first.IsStillAtItsPath()) << "removed";
    NamedMutex second;
    ASSERT_EQ(second.Create(kTitle), NamedMutex::Result::Created) << "the name made anew";
    EXPECT_FALSE(first.IsStillAtItsPath()) << "another file in its place";
    EXPECT_TRUE(second.IsStillAtItsPath());

    const std::filesystem::path moved = path.parent_path() / "moved";
    std::filesystem::rename(path, moved);
    std::filesystem::create_symlink(moved, path);
    EXPECT_FALSE(second.IsStillAtItsPath()) << "a link to it is not the file at the path";
}

// Only a path that leads nowhere, or to another file, is a lock lost; a path that cannot be
// looked at is not known to be either, and says why.
TEST(NamedMutex, WhereItsPathCannotBeLookedAtTheHolderIsToldWhy) {
    ScratchFolders folders;
    const std::filesystem::path path = *NamedMutex::LockPath(kTitle);
    NamedMutex holder;
    ASSERT_EQ(holder.Create(kTitle), NamedMutex::Result::Created);
    const struct {
        const char* name;
        mode_t folderMode;
        NamedMutex::Standing standing;
        int error;
    } cases[] = {
        {"a folder that may be searched", 0700, NamedMutex::Standing::Held, 0},
        {"a folder that may not be searched", 0600, NamedMutex::Standing::Unknown, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(path.parent_path().c_str(), c.folderMode), 0);
        int error = -1;
        NamedMutex::Standing standing;
        {
            PermissionsHonoured honoured;
            standing = holder.CheckItsPath(error);
        }
        ASSERT_EQ(::chmod(path.parent_path().c_str(), 0700), 0);
        EXPECT_EQ(standing, c.standing);
        EXPECT_EQ(error, c.error);
    }
    ASSERT_TRUE(std::filesystem::remove(path));
    int error = -1;
    EXPECT_EQ(holder.CheckItsPath(error), NamedMutex::Standing::Lost);
    EXPECT_EQ(error, 0);
}

} // namespace
