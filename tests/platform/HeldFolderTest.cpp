// HeldFolder, the tests' FUSE mount: calls pass through to its backing folder, renames with
// their flags; flocks are the kernel's, exclusive across opens and listed in /proc/locks; each
// call listed is held for the time asked and told, while the others go on at once; and the
// mount goes promptly though a call on it is held, failing that call.
#include "tests/support/HeldFolder.h"

#include "platform/NamedMutex.h"
#include "tests/support/ForkedChildEnd.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// GTEST_SKIP in SetUp keeps the test body from running, so where the mount can't be made a test is
// told as skipped, with the reason, and not as failed.
class HeldFolderTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HeldFolder::Available()) {
            GTEST_SKIP() << "no held folder here: " << HeldFolder::WhyUnavailable();
        }
    }
};

// Compares the file system's type with the magic number that Linux gives for FUSE. A statfs that
// fails counts as not FUSE, so a false answer alone doesn't prove that the folder is there.
bool IsFuse(const std::filesystem::path& folder) {
    struct statfs status {};
    return ::statfs(folder.c_str(), &status) == 0 && status.f_type == 0x65735546;
}

TEST_F(HeldFolderTest, PassesCallsThroughToItsBacking) {
    ScratchFolders scratch;
    // The mount lies over scratch.Data() itself: from here on that path goes through FUSE, and
    // Backing() is the way to the same files past it. The checks below act on one side and look on
    // the other.
    const HeldFolder held(scratch.Data());
    const std::filesystem::path folder = scratch.Data();
    ASSERT_TRUE(IsFuse(folder));

    const int made =
        ::open((folder / "new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    ASSERT_GE(made, 0);
    EXPECT_EQ(::write(made, "saved", 5), 5);
    EXPECT_EQ(::fsync(made), 0);
    EXPECT_EQ(::close(made), 0);
    EXPECT_EQ(ScratchFolders::Read(held.Backing() / "new"), "saved");
    struct stat onMount {
    }, onBacking{};
    ASSERT_EQ(::stat((folder / "new").c_str(), &onMount), 0);
    ASSERT_EQ(::stat((held.Backing() / "new").c_str(), &onBacking), 0);
    EXPECT_EQ(onMount.st_ino, onBacking.st_ino);
    // The mode is compared whole, type bits included. The process's umask applies to the 0640
    // asked for: the usual 022 leaves it as it is, while 077 would make it 0600 and fail here.
    EXPECT_EQ(onMount.st_mode, S_IFREG | 0640);
    EXPECT_EQ(onMount.st_uid, ::geteuid());

    ScratchFolders::Write(folder / "other", "other");
    // A mount that dropped the flags would do a plain rename here, replacing "other" and returning
    // 0. With the flag kept, both files stay, which the exchange below needs.
    EXPECT_EQ(::renameat2(AT_FDCWD, (folder / "new").c_str(), AT_FDCWD, (folder / "other").c_str(),
                          RENAME_NOREPLACE),
              -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(::renameat2(AT_FDCWD, (folder / "new").c_str(), AT_FDCWD, (folder / "other").c_str(),
                          RENAME_EXCHANGE),
              0);
    EXPECT_EQ(ScratchFolders::Read(folder / "new"), "other");
    // After the exchange "other" holds "saved" and "new" holds "other", so it is the first file's
    // text that must turn up under "moved".
    ASSERT_EQ(::rename((folder / "other").c_str(), (folder / "moved").c_str()), 0);
    EXPECT_EQ(ScratchFolders::Read(folder / "moved"), "saved");
    EXPECT_FALSE(std::filesystem::exists(held.Backing() / "other"));

    // A file removed while open is gone from its path, yet its descriptor works on.
    const int removed = ::open((folder / "moved").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(removed, 0);
    EXPECT_EQ(::unlink((folder / "moved").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(held.Backing() / "moved"));
    EXPECT_FALSE(std::filesystem::exists(folder / "moved"));
    struct stat status {};
    EXPECT_EQ(::fstat(removed, &status), 0);
    EXPECT_EQ(::close(removed), 0);
}

TEST_F(HeldFolderTest, MakesFilesAsTheirCallerAsks) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may make files as another user";
    }
    constexpr uid_t kNobody = 65534;
    ScratchFolders scratch;
    const HeldFolder held(scratch.Data());
    const std::filesystem::path shared = scratch.Data() / "shared";
    ASSERT_TRUE(std::filesystem::create_directory(shared));
    // The mode asked for at creation is cut by the umask, 0777 to 0755 under 022, and the child's
    // user could then make nothing in the folder. chmod isn't subject to the umask.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        // With no umask of its own, the modes asked for are the modes made.
        ::umask(0);
        // The order matters. The folder is entered while still root, as the new user may be unable
        // to reach it by its full path; groups and gid go before the uid, since without root they
        // could no longer be changed. The chain stops at the first failure, and the refused open
        // comes last so that errno is still its own. That open aims at the parent folder, where
        // this user may not write.
        const bool made = ::chdir(shared.c_str()) == 0 && ::setgroups(0, nullptr) == 0 &&
                          ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                          ::setresuid(kNobody, kNobody, kNobody) == 0 &&
                          ::open("file", O_WRONLY | O_CREAT | O_EXCL, 0666) >= 0 &&
                          ::mkdir("folder", 0777) == 0 && ::mkfifo("fifo", 0666) == 0 &&
                          ::symlink("file", "link") == 0 &&
                          ::open("../theirs", O_WRONLY | O_CREAT, 0666) < 0 && errno == EACCES;
        ::_exit(made ? 0 : 1);
    }
    ASSERT_EQ(WaitForForkedChild(child, 10s), 0);

    const struct {
        const char* name;
        mode_t mode;
    } made[] = {{"file", S_IFREG | 0666},
                {"folder", S_IFDIR | 0777},
                {"fifo", S_IFIFO | 0666},
                {"link", S_IFLNK | 0777}};
    // Looked at through the backing folder, so that owner and mode are those really stored there
    // and not just what the mount reports. lstat takes the link itself; stat would give the mode
    // of "file" for it.
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        struct stat file {};
        ASSERT_EQ(::lstat((held.Backing() / "shared" / m.name).c_str(), &file), 0);
        EXPECT_EQ(file.st_uid, kNobody);
        EXPECT_EQ(file.st_gid, kNobody);
        EXPECT_EQ(file.st_mode, m.mode);
    }
    EXPECT_FALSE(std::filesystem::exists(held.Backing() / "theirs"));
}

TEST_F(HeldFolderTest, KeepsFlocksInTheKernel) {
    ScratchFolders scratch;
    const HeldFolder held(scratch.Data());
    const std::filesystem::path lock = scratch.Data() / "lock";
    ScratchFolders::Write(lock, "");
    // A flock belongs to the open file, not to the process, so two separate opens conflict even
    // within one process. A descriptor duplicated from the first would share its lock, and the
    // test would show nothing.
    const int first = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    const int second = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::flock(second, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    struct stat file {};
    ASSERT_EQ(::fstat(first, &file), 0);
    // The entry is sought by the device and inode seen through the mount, and must name the
    // process that called flock, which is this one.
    EXPECT_EQ(
        NamedMutex::FlockHolderIn(ScratchFolders::Read("/proc/locks"), file.st_dev, file.st_ino),
        ::getpid());
    // Closing the only descriptor of the first open drops its lock without an explicit unlock, so
    // the second open can now take it.
    EXPECT_EQ(::close(first), 0);
    EXPECT_EQ(::flock(second, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::close(second), 0);
}

// A call on the mount, with "note" there and open for reading and writing as file, and "closed"
// there as well.
using Action = bool (*)(const std::filesystem::path& folder, int& file);

bool Stat(const std::filesystem::path& folder, int&) {
    struct stat status {};
    return ::stat((folder / "note").c_str(), &status) == 0;
}
bool Write(const std::filesystem::path&, int& file) {
    return ::write(file, "x", 1) == 1;
}
// Reads at offset 0 whatever the file's own position is, so it works the same after Write has
// moved that position on. It needs a file of at least one byte, which OpenNote's text gives.
bool Read(const std::filesystem::path&, int& file) {
    char byte = 0;
    return ::pread(file, &byte, 1, 0) == 1;
}
bool Sync(const std::filesystem::path&, int& file) {
    return ::fsync(file) == 0;
}
bool Rename(const std::filesystem::path& folder, int&) {
    return ::rename((folder / "note").c_str(), (folder / "moved").c_str()) == 0;
}
// O_EXCL makes this fail if "new" is already there, so it can succeed only once in a folder.
bool Create(const std::filesystem::path& folder, int&) {
    const int made =
        ::open((folder / "new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return made >= 0 && ::close(made) == 0;
}
// Removes "closed" and not "note", which the test still has open. A test that uses this must have
// written "closed" first.
bool Unlink(const std::filesystem::path& folder, int&) {
    return ::unlink((folder / "closed").c_str()) == 0;
}
// Sets the caller's descriptor to -1 before closing, so that the test's own clean-up doesn't close
// the number a second time. On a FUSE mount a close sends a flush, which is how the "flush" case
// gets its call.
bool Close(const std::filesystem::path&, int& file) {
    return ::close(std::exchange(file, -1)) == 0;
}

// One case: the names given to Hold, the line expected from Held, and the action that should cause
// it. The names may be separated by a newline as well as by spaces, and "all" stands for any call.
struct HeldCall {
    const char* calls; // as held
    const char* line;  // the hold told
    Action action;
};

// "note" made in the folder, and opened for reading and writing.
int OpenNote(const std::filesystem::path& folder) {
    ScratchFolders::Write(folder / "note", "text");
    return ::open((folder / "note").c_str(), O_RDWR | O_CLOEXEC);
}

// Used both ways: a held call must take at least this long, and calls that aren't held must take
// less. It has to stay well above the time an ordinary call needs.
constexpr std::chrono::milliseconds kHold = 300ms;

TEST_F(HeldFolderTest, HoldsEachCallListedForTheTimeAsked) {
    const HeldCall cases[] = {
        {"getattr", "getattr /note", Stat},      {"all", "getattr /note", Stat},
        {"rename\nwrite", "write /note", Write}, {"read", "read /note", Read},
        {"fsync", "fsync /note", Sync},          {"rename", "rename /note", Rename},
        {"create", "create /new", Create},       {"unlink", "unlink /closed", Unlink},
        {"flush", "flush /note", Close},
    };
    for (const HeldCall& c : cases) {
        SCOPED_TRACE(std::string(c.calls) + " -> " + c.line);
        ScratchFolders scratch;
        HeldFolder held(scratch.Data());
        ScratchFolders::Write(scratch.Data() / "closed", "text");
        int file = OpenNote(scratch.Data());
        ASSERT_GE(file, 0);

        // The hold starts only after both files are written and "note" is open, so none of that
        // set-up is held or told.
        held.Hold(kHold, c.calls);
        const Watchdog watchdog(c.line);
        const auto start = Clock::now();
        EXPECT_TRUE(c.action(scratch.Data(), file));
        // Taken before Release, so that the time Release needs can't be counted as part of the
        // hold.
        const auto took = Clock::now() - start;
        held.Release();
        EXPECT_GE(took, kHold);
        const std::vector<std::string> lines = held.Held();
        // Searched for and not compared as the whole list, since one action may make several calls
        // on the mount, and under "all" the others may be told too.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << testing::PrintToString(lines);
        if (file >= 0) {
            ::close(file);
        }
    }
}

TEST_F(HeldFolderTest, LetsCallsNotListedGoOnAtOnce) {
    ScratchFolders scratch;
    HeldFolder held(scratch.Data());
    int file = OpenNote(scratch.Data());
    ASSERT_GE(file, 0);
    // Names that begin or end as those of the calls made do.
    held.Hold(60s, "opendir releasedir fsyncdir getattrs xwrite");

    const Watchdog watchdog("calls not held");
    const auto start = Clock::now();
    // The order is needed: Close leaves file at -1, so Write, Read and Sync come before it, and
    // Rename takes "note" away, so it comes after Stat. Unlink is left out because "closed" isn't
    // made here. The one time limit covers all seven together.
    for (const Action action : {Stat, Write, Read, Sync, Create, Close, Rename}) {
        EXPECT_TRUE(action(scratch.Data(), file));
    }
    EXPECT_LT(Clock::now() - start, kHold);
    EXPECT_TRUE(held.Held().empty()) << testing::PrintToString(held.Held());
}

// A hold named with paths takes only the calls on them; one named "once" only the first call.
TEST_F(HeldFolderTest, HoldsOnlyTheCallsOnThePathsGivenAndOnceWhereAsked) {
    ScratchFolders scratch;
    HeldFolder held(scratch.Data());
    int file = OpenNote(scratch.Data());
    ASSERT_GE(file, 0);
    const Watchdog watchdog("calls held once");
    // Times a single one-byte write to "note" and checks that it succeeds, held or not.
    const auto Took = [&] {
        const auto start = Clock::now();
        EXPECT_TRUE(Write(scratch.Data(), file));
        return Clock::now() - start;
    };
    // "/notes" is longer than "/note", so it doesn't take it. The match goes one way: a call's
    // path must begin with a given path, as "/note" does with "/no" below.
    held.Hold(60s, "write /other /notes");
    EXPECT_LT(Took(), kHold) << "a call on another path";
    held.Hold(kHold, "once write /other /no");
    EXPECT_GE(Took(), kHold) << "the first call on a path that begins as one given";
    EXPECT_LT(Took(), kHold) << "the second";
    // Exactly one line: neither the write before this hold nor the one after it was spent was
    // told.
    EXPECT_EQ(std::vector<std::string>{"write /note"}, held.Held());
    ::close(file);
}

TEST_F(HeldFolderTest, GoesPromptlyWhileACallOnItIsHeld) {
    ScratchFolders scratch;
    const std::filesystem::path note = scratch.Data() / "note";
    // Declared before the mount, so that a failure's early return ends the held stat first.
    std::future<int> stat;
    // Kept in an optional so that reset() can end the mount in the middle of the test, while the
    // scratch folder stays.
    std::optional<HeldFolder> held(std::in_place, scratch.Data());
    ScratchFolders::Write(note, "text");
    held->Hold(60s, "getattr");
    // launch::async gives the stat its own thread; a deferred one would not start until get().
    // errno is per thread, so it is returned from inside the lambda.
    stat = std::async(std::launch::async, [&note] {
        struct stat status {};
        return ::stat(note.c_str(), &status) == 0 ? 0 : errno;
    });
    // Without this wait the mount could be gone before the stat reached it, and no held call would
    // be tested.
    ASSERT_TRUE(held->WaitForHold("getattr", 5s));

    const Watchdog watchdog("the held folder's end");
    const auto start = Clock::now();
    held.reset();
    // One second is far less than the 60 of the hold, so an end that waited for the hold to run
    // out would fail here.
    EXPECT_LT(Clock::now() - start, 1s);
    // An error and not 0: the held call was broken off, not answered late.
    EXPECT_EQ(stat.get(), ENOTCONN);
    EXPECT_FALSE(IsFuse(scratch.Data()));
}

} // namespace
