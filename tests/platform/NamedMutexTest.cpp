// NamedMutex: the first holder of a name keeps it; others, in this process or another, learn
// that it exists until the holder lets go; the lock file is never a link or a FIFO; a holder
// whose lock file was removed or replaced knows it; the holder is named from the host's table
// of locks, or from its open files once the process that locked has ended, and its age from its
// start and the time since boot.
#include "platform/NamedMutex.h"

#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

TEST(NamedMutex, TheFlockHolderIsReadFromTheTableOfLocks) {
    const dev_t disk = ::makedev(0xfe, 0x00);
    const struct {
        const char* name;
        dev_t device;
        const char* table;
        pid_t holder;
    } cases[] = {
        {"the holder", disk, "1: FLOCK  ADVISORY  WRITE 4242 fe:00:408224 0 EOF\n", 4242},
        {"a shared lock", disk, "1: FLOCK  ADVISORY  READ  4242 fe:00:408224 0 EOF\n", 4242},
        {"among other locks", disk,
         "1: POSIX  ADVISORY  WRITE 5180 fe:00:408224 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 77 fe:00:11 0 EOF\n"
         "3: FLOCK  ADVISORY  WRITE 4242 fe:00:408224 0 EOF\n",
         4242},
        {"a waiter is no holder", disk,
         "1: -> FLOCK  ADVISORY  WRITE 99 fe:00:408224 0 EOF\n"
         "1: FLOCK  ADVISORY  WRITE 4242 fe:00:408224 0 EOF\n",
         4242},
        {"a device numbered past ff", ::makedev(0x103, 0x1a),
         "1: FLOCK  ADVISORY  WRITE 4242 103:1a:408224 0 EOF\n", 4242},
        {"another device", disk, "1: FLOCK  ADVISORY  WRITE 4242 08:01:408224 0 EOF\n", 0},
        {"an inode that only begins alike", disk,
         "1: FLOCK  ADVISORY  WRITE 4242 fe:00:4082241 0 EOF\n", 0},
        {"a locker outside this pid namespace", disk,
         "1: FLOCK  ADVISORY  WRITE 0 fe:00:408224 0 EOF\n", 0},
        {"a lock of an open file, no process's", disk,
         "1: OFDLCK ADVISORY  WRITE -1 fe:00:408224 0 EOF\n", 0},
        {"a line cut short", disk, "1: FLOCK  ADVISORY  WRITE 4242", 0},
        {"a number that is no pid", disk, "1: FLOCK  ADVISORY  WRITE 42x fe:00:408224 0 EOF\n", 0},
        {"no locks", disk, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedMutex::FlockHolderIn(c.table, c.device, 408224), c.holder) << c.name;
    }
}

TEST(NamedMutex, TheAgeOfAProcessIsReadFromItsStartAndTheTimeSinceBoot) {
    // A line of /proc/<pid>/stat, its start (the 22nd field) given in ticks.
    const auto stat = [](const std::string& command, const std::string& start) {
        return "4242 (" + command + ") S 1 4242 4242 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 " +
               start + " 3133440 394 18446744073709551615 0 0 0\n";
    };
    const std::optional<std::chrono::milliseconds> none;
    const struct {
        const char* name;
        std::string stat;
        const char* uptime;
        long ticksPerSecond;
        std::optional<std::chrono::milliseconds> age;
    } cases[] = {
        {"a process", stat("orvilane", "54525"), "645.50 1123.85\n", 100,
         std::chrono::milliseconds(100250)},
        {"another tick rate", stat("orvilane", "545250"), "645.50 1123.85\n", 1000,
         std::chrono::milliseconds(100250)},
        {"a command with spaces and parentheses", stat("a) S 1 (b", "54525"), "645.50 0\n", 100,
         std::chrono::milliseconds(100250)},
        {"started in the tick still running", stat("orvilane", "64551"), "645.50 0\n", 100,
         std::chrono::milliseconds(0)},
        {"a line cut short", "4242 (orvilane) S 1 4242 4242 0 -1 4194304 99 0 0", "645.50 0\n", 100,
         none},
        {"no command", "4242 orvilane S 1", "645.50 0\n", 100, none},
        {"a start that is no number", stat("orvilane", "5452x"), "645.50 0\n", 100, none},
        {"no time since boot", stat("orvilane", "54525"), "", 100, none},
        {"a time since boot that is no number", stat("orvilane", "54525"), "6x5.50 0\n", 100, none},
        {"no tick rate", stat("orvilane", "54525"), "645.50 0\n", -1, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedMutex::AgeFrom(c.stat, c.uptime, c.ticksPerSecond), c.age) << c.name;
    }
}

// A process that holds the name until the object goes. With lockerEnds, the process that
// locks forks the holder and ends, leaving the lock with the fork alone.
class HolderProcess {
public:
    explicit HolderProcess(bool lockerEnds) {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        m_locker = ::fork();
        if (m_locker == 0) {
            ::close(hold[1]);
            NamedMutex mutex;
            if (mutex.Create(kTitle) != NamedMutex::Result::Created ||
                (lockerEnds && ::fork() != 0)) {
                ::_exit(0);
            }
            const pid_t self = ::getpid();
            char end = 0;
            if (::write(ready[1], &self, sizeof self) == sizeof self) {
                [[maybe_unused]] const ssize_t ended = ::read(hold[0], &end, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (::read(ready[0], &m_holder, sizeof m_holder) != sizeof m_holder) {
            m_holder = 0;
        }
        ::close(ready[0]);
        if (lockerEnds) {
            ::waitpid(m_locker, nullptr, 0);
        }
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;
    ~HolderProcess() {
        ::close(m_hold);
        if (m_holder == m_locker) {
            ::waitpid(m_locker, nullptr, 0);
        }
    }

    pid_t Locker() const { return m_locker; }
    pid_t Holder() const { return m_holder; }

private:
    pid_t m_locker = 0;
    pid_t m_holder = 0;
    int m_hold = -1;
};

TEST(NamedMutex, TheHolderIsNamedEvenWhenItsLockerHasEnded) {
    ScratchFolders folders;
    std::string command;
    std::getline(std::ifstream("/proc/self/comm"), command);
    EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "no lock file";
    {
        NamedMutex mine;
        ASSERT_EQ(mine.Create(kTitle), NamedMutex::Result::Created);
        EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "never this process";
    }
    EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "nobody holds it";
    for (const bool lockerEnds : {false, true}) {
        SCOPED_TRACE(lockerEnds ? "held by a fork of the locker, which ended" : "the locker");
        const HolderProcess holder(lockerEnds);
        ASSERT_GT(holder.Holder(), 0);
        ASSERT_EQ(holder.Holder() == holder.Locker(), !lockerEnds);
        const std::optional<NamedMutex::Holder> found = NamedMutex::FindHolder(kTitle);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pid, holder.Holder());
        EXPECT_EQ(found->command, command);
        ASSERT_TRUE(found->age);
        EXPECT_LE(*found->age,
                  NamedMutex::AgeFrom(FileText("/proc/self/stat"), FileText("/proc/uptime"),
                                      ::sysconf(_SC_CLK_TCK)))
            << "younger than this process, which made it";
    }
}

} // namespace
