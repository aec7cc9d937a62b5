// NamedMutex: the first holder of a name keeps it; others, in this process or another, learn
// that it exists until the holder lets go; the lock file is never a link or a FIFO; a holder
// whose lock file was removed or replaced knows it; the holder is named from the host's table
// of locks, or from its open files once the process that locked has ended, and its age from the
// launch it noted in the lock file, else from its start and the time since boot; the name is
// told free only while nobody holds it.
#include "platform/NamedMutex.h"

#include "tests/support/HolderProcess.h"
#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";

// Reads to the end of the file instead of asking for its size first, because files under /proc,
// which some tests pass here, report a size of zero. A file that cannot be opened gives an empty
// string, not an error.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What Create answers in a child process.
NamedMutex::Result CreateInChild(std::u16string_view name) {
    // A fork gives a second process without a helper program. The answer comes back as the child's
    // exit status, so it has to fit in eight bits, which the few values of Result do.
    const pid_t child = ::fork();
    // The child leaves by _exit, so it never returns into the test runner and runs no destructors
    // or exit handlers copied from the parent. Its mutex is not destroyed either: the kernel drops
    // the lock when it closes the child's files.
    if (child == 0) {
        NamedMutex mutex;
        ::_exit(static_cast<int>(mutex.Create(name)));
    }
    // Waiting for the child also means that a name it took is free again when this function
    // returns. The first test depends on that when it creates the same name straight after a child
    // did.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<NamedMutex::Result>(WEXITSTATUS(status));
}

TEST(NamedMutex, TheFirstHolderKeepsTheName) {
    // Locals are destroyed in reverse order, so the mutexes declared below let go of their files
    // before the folders object ends. The other tests declare it ahead of their holders in the
    // same way.
    ScratchFolders folders;
    NamedMutex first;
    ASSERT_EQ(first.Create(kTitle), NamedMutex::Result::Created);
    NamedMutex second;
    EXPECT_EQ(second.Create(kTitle), NamedMutex::Result::AlreadyExists) << "same process";
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(CreateInChild(kTitle), NamedMutex::Result::AlreadyExists) << "another process";
    EXPECT_EQ(second.Create(u"Orvilane! V2.01"), NamedMutex::Result::Created) << "another name";

    // From here the name changes hands twice: the child takes it and loses it by exiting, then
    // second takes it, although second was last used for another name.
    first.Close();
    EXPECT_EQ(CreateInChild(kTitle), NamedMutex::Result::Created) << "released";
    EXPECT_EQ(second.Create(kTitle), NamedMutex::Result::Created);
    // An empty name is refused as Failed, which keeps it apart from AlreadyExists: a caller must
    // not conclude that another holder is running.
    EXPECT_EQ(first.Create(u""), NamedMutex::Result::Failed) << "no name";
}

TEST(NamedMutex, TheLockFileIsNeverMadeThroughALinkOrTakenFromAFifo) {
    ScratchFolders folders;
    const std::filesystem::path lock = *NamedMutex::LockPath(kTitle);
    // No Create has run yet, so the folder of the lock file may not exist, and the link and the
    // FIFO below need it.
    std::filesystem::create_directories(lock.parent_path());
    // This path must not exist beforehand: the link to it has to dangle, so that an open which
    // follows links and creates files would leave a new file here as evidence.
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
        // Clears what the previous case left, since neither a link nor a FIFO can be made over an
        // existing name. On the first pass there is nothing to remove, which is no error. A link
        // is removed itself, not what it points to.
        std::filesystem::remove(lock);
        c.make(lock, target);
        NamedMutex mutex;
        EXPECT_EQ(mutex.Create(kTitle), NamedMutex::Result::Failed);
        EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made where the link points";
    }
    // The FIFO of the last case is still at the path. Once it is gone the same name can be
    // created, so the earlier failures came from the kind of file and left nothing behind that
    // blocks the name.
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

    // Removing the file only takes away its name: first still has the old inode open and locked.
    // The next Create therefore makes a new inode that carries no lock, and both mutexes hold a
    // lock at once.
    ASSERT_TRUE(std::filesystem::remove(path));
    EXPECT_FALSE(first.IsStillAtItsPath()) << "removed";
    NamedMutex second;
    ASSERT_EQ(second.Create(kTitle), NamedMutex::Result::Created) << "the name made anew";
    // Something exists at the path again, so checking for existence alone would wrongly satisfy
    // first. The file there has to be the very one it has open.
    EXPECT_FALSE(first.IsStillAtItsPath()) << "another file in its place";
    EXPECT_TRUE(second.IsStillAtItsPath());

    // A rename keeps the inode, so the link made next leads back to the file second holds. A check
    // that followed links would find a match and answer true; the path itself has to be examined.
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
        // Mode 0600 lets the owner list the folder but not reach anything inside it, so looking at
        // the lock file fails with EACCES although the file is still there and still locked.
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
        // Starts at a value no case expects, so the comparison with 0 also proves that
        // CheckItsPath sets the error when it succeeds.
        int error = -1;
        NamedMutex::Standing standing;
        {
            // Root may search a folder whatever its mode, so the look has to be made where
            // permissions count. The scope covers this one call and ends before the mode is put
            // back.
            PermissionsHonoured honoured;
            standing = holder.CheckItsPath(error);
        }
        // The mode is restored before the results are compared, so a failed expectation cannot
        // leave a folder that the next case, the removal below or the clean-up is unable to enter.
        ASSERT_EQ(::chmod(path.parent_path().c_str(), 0700), 0);
        EXPECT_EQ(standing, c.standing);
        EXPECT_EQ(error, c.error);
    }
    ASSERT_TRUE(std::filesystem::remove(path));
    int error = -1;
    EXPECT_EQ(holder.CheckItsPath(error), NamedMutex::Standing::Lost);
    // A path that leads nowhere is a definite answer, so Lost comes with error 0. An error number
    // accompanies only Unknown in these cases.
    EXPECT_EQ(error, 0);
}

TEST(NamedMutex, TheFlockHolderIsReadFromTheTableOfLocks) {
    // The table prints a device as major and minor in hexadecimal, so this one appears as fe:00,
    // while the inode after it is decimal. The case with makedev(0x103, 0x1a) shows that the major
    // may take more than two digits.
    const dev_t disk = ::makedev(0xfe, 0x00);
    const struct {
        const char* name;
        dev_t device;
        const char* table;
        // 0 stands for no holder found. A line counts only if its kind, device and whole inode all
        // match: among the other locks, 5180 has the right file but a POSIX lock, 77 has a FLOCK
        // on inode 11, and only 4242 fits on all three.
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
        // The command is the only field that may hold spaces and parentheses, so fields can be
        // counted only from the last closing parenthesis. With the command "a) S 1 (b", counting
        // from the first one would pick the wrong field as the start.
        return "4242 (" + command + ") S 1 4242 4242 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 " +
               start + " 3133440 394 18446744073709551615 0 0 0\n";
    };
    const std::optional<std::chrono::milliseconds> none;
    const struct {
        const char* name;
        std::string stat;
        const char* uptime;
        long ticksPerSecond;
        // Age is the time since boot less the start: 54525 ticks at 100 a second are 545.25 s, and
        // 645.50 - 545.25 gives 100250 ms. A start of 64551 ticks is 645.51 s, just past the
        // coarser uptime, and gives 0 instead of a negative age. Input that cannot be read gives
        // no age at all, which differs from an age of 0.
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

TEST(NamedMutex, TheHolderIsNamedEvenWhenItsLockerHasEnded) {
    ScratchFolders folders;
    std::string command;
    std::getline(std::ifstream("/proc/self/comm"), command);
    EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "no lock file";
    {
        NamedMutex mine;
        ASSERT_EQ(mine.Create(kTitle), NamedMutex::Result::Created);
        // The name is held here, yet no holder is reported: FindHolder names other processes only.
        // IsFree, tested further down, does count a lock of this process.
        EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "never this process";
    }
    EXPECT_FALSE(NamedMutex::FindHolder(kTitle)) << "nobody holds it";
    // A flock belongs to the open file, which a fork shares, so it outlives the process that took
    // it. The table of locks then still gives the ended locker's number, and the holder has to be
    // found through its open files.
    for (const bool lockerEnds : {false, true}) {
        SCOPED_TRACE(lockerEnds ? "held by a fork of the locker, which ended" : "the locker");
        const HolderProcess holder(
            kTitle, {.holds = HolderProcess::Holds::Mutex, .lockerEnds = lockerEnds});
        ASSERT_GT(holder.Holder(), 0);
        // Checks the setup itself: holder and locker must be one process in the first case and two
        // in the second, or the second would only repeat the first.
        ASSERT_EQ(holder.Holder() == holder.Locker(), !lockerEnds);
        const std::optional<NamedMutex::Holder> found = NamedMutex::FindHolder(kTitle);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pid, holder.Holder());
        EXPECT_EQ(found->command, command);
        ASSERT_TRUE(found->age);
        // Each measured as the holder's is: from the launch it noted (the locker), or from its
        // start (the fork).
        const std::chrono::milliseconds sinceLaunch =
            NamedMutex::SinceBoot() - NamedMutex::Launched();
        const std::optional<std::chrono::milliseconds> sinceStart = NamedMutex::AgeFrom(
            FileText("/proc/self/stat"), FileText("/proc/uptime"), ::sysconf(_SC_CLK_TCK));
        ASSERT_TRUE(sinceStart);
        // The larger of the two ages is the bound because the holder's age may have been counted
        // either way. Both were taken after the lookup, so time passing in between only raises the
        // bound.
        EXPECT_LE(*found->age, std::max(sinceLaunch, *sinceStart))
            << "younger than this process, which made it";
    }
}

// A holder is as old as its launch, which it notes in the lock file: a wrapper may have run long
// before the exec, so its process's start says less. A note of another process, or none (as an
// older build leaves), leaves the age to the start.
TEST(NamedMutex, TheHoldersAgeCountsFromTheLaunchItNoted) {
    using std::chrono::seconds;
    // Reads the clock anew at each call, so the result grows as the test runs and each comparison
    // uses the age at that moment.
    const auto ownAge = [] {
        return NamedMutex::AgeFrom(FileText("/proc/self/stat"), FileText("/proc/uptime"),
                                   ::sysconf(_SC_CLK_TCK));
    };
    ASSERT_TRUE(ownAge());
    // So that each holder is younger than this process by a clear margin, however loaded the
    // machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const struct {
        const char* name;
        bool lockerEnds;
        bool noteRemoved;
        bool fromTheNote;
    } cases[] = {
        {"its own note", false, false, true},
        {"the note of its locker, which ended", true, false, false},
        {"no note", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        // Places the noted launch 100 s before this process even started. An age taken from the
        // note then exceeds this process's own age, and one taken from the holder's start falls
        // below it, so the two sources cannot be confused.
        const std::chrono::milliseconds noted = *ownAge() + seconds(100);
        const HolderProcess holder(kTitle, {.holds = HolderProcess::Holds::Mutex,
                                            .lockerEnds = c.lockerEnds,
                                            .launchedAgo = noted});
        ASSERT_TRUE(holder.Holding());
        if (c.noteRemoved) {
            // Emptying the file keeps its inode, so the lock stays in force and the path still
            // leads to it. Deleting the file would lose the holder along with the note.
            std::filesystem::resize_file(*NamedMutex::LockPath(kTitle), 0);
        }
        const std::optional<NamedMutex::Holder> found = NamedMutex::FindHolder(kTitle);
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->age);
        if (c.fromTheNote) {
            EXPECT_GE(*found->age, noted);
            // The age has grown since the launch was worked out, so it is at least the noted one.
            // The 60 s allow for a slow machine and stay below the 100 s that set the note apart.
            EXPECT_LT(*found->age, noted + seconds(60));
        } else {
            // The holder started at least 300 ms after this process. Asking for a gap of 200 ms
            // leaves room for starts being counted in whole clock ticks.
            EXPECT_LE(*found->age + std::chrono::milliseconds(200), *ownAge())
                << "from its start, after this process's";
        }
    }
}

TEST(NamedMutex, TheLaunchIsReadFromTheNoteOfTheHolder) {
    using std::chrono::milliseconds;
    const std::optional<milliseconds> none;
    const struct {
        const char* name;
        // The newline is what shows that a number is complete: without it, "4242 6455" could be
        // the beginning of 645500 and is refused. The note has to match exactly, so a stray second
        // line or a doubled space voids it, while a line giving the end is accepted.
        const char* note;
        std::optional<milliseconds> launched;
    } cases[] = {
        {"the holder's note", "4242 645500\n", milliseconds(645500)},
        {"launched at boot", "4242 0\n", milliseconds(0)},
        {"another process's note", "4243 645500\n", none},
        {"a process number that only begins alike", "42420 645500\n", none},
        {"no note", "", none},
        {"a note cut short", "4242 6455", none},
        {"no launch", "4242 \n", none},
        {"a launch that is no number", "4242 64x500\n", none},
        {"a launch before boot", "4242 -5\n", none},
        {"a second line", "4242 645500\n1 2\n", none},
        {"two spaces", "4242  645500\n", none},
        {"its end noted", "4242 645500\nending 700000\n", milliseconds(645500)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedMutex::LaunchFrom(c.note, 4242), c.launched) << c.name;
    }
}

TEST(NamedMutex, TheEndIsReadFromTheNoteOfTheHolder) {
    using std::chrono::milliseconds;
    const std::optional<milliseconds> none;
    const struct {
        const char* name;
        // The end counts only in a note whose first line belongs to the process asked about, and
        // it needs its own closing newline, so "ending 7000" without one is not read as 7000 ms.
        const char* note;
        std::optional<milliseconds> ending;
    } cases[] = {
        {"its end noted", "4242 645500\nending 700000\n", milliseconds(700000)},
        {"no end noted", "4242 645500\n", none},
        {"another process's note", "4243 645500\nending 700000\n", none},
        {"an end cut short", "4242 645500\nending 7000", none},
        {"an end that is no number", "4242 645500\nending 7x\n", none},
        {"another word", "4242 645500\nended 700000\n", none},
        {"a third line", "4242 645500\nending 700000\n1\n", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedMutex::EndingFrom(c.note, 4242), c.ending) << c.name;
    }

    // The holder adds its end to its note once, when it first says so, and a new holder's note
    // has none.
    ScratchFolders folders;
    const std::string lock = NamedMutex::LockPath(kTitle)->string();
    // Both holders are this process, so the process number cannot tell their notes apart. On the
    // second pass, an end left by the first would be read as the new holder's own unless Create
    // had cleared it.
    for (int holder = 0; holder < 2; ++holder) {
        SCOPED_TRACE("holder " + std::to_string(holder));
        NamedMutex mutex;
        ASSERT_EQ(NamedMutex::Result::Created, mutex.Create(kTitle));
        EXPECT_FALSE(NamedMutex::EndingFrom(FileText(lock), ::getpid()));
        const milliseconds before = NamedMutex::SinceBoot();
        mutex.NoteEnding();
        const milliseconds after = NamedMutex::SinceBoot();
        // The pause puts the second call clearly later than the time stored in after. If that call
        // replaced the noted end, the upper bound below would fail; if it added another line, the
        // note would no longer be readable.
        std::this_thread::sleep_for(milliseconds(20));
        mutex.NoteEnding();
        const std::string note = FileText(lock);
        const std::optional<milliseconds> ending = NamedMutex::EndingFrom(note, ::getpid());
        ASSERT_TRUE(ending) << note;
        EXPECT_GE(*ending, before);
        EXPECT_LE(*ending, after);
        // Noting the end must leave the first line intact, since the holder's age is still worked
        // out from the launch given there.
        EXPECT_EQ(NamedMutex::LaunchFrom(note, ::getpid()), NamedMutex::Launched());
    }
}

// Free is what a Create would find: no lock file, or one nobody holds.
TEST(NamedMutex, TheNameIsFreeWhileNobodyHoldsIt) {
    ScratchFolders folders;
    EXPECT_TRUE(NamedMutex::IsFree(kTitle)) << "no lock file";
    // Asking must not create the lock file, so IsFree cannot simply try a Create and let go again.
    EXPECT_FALSE(std::filesystem::exists(*NamedMutex::LockPath(kTitle))) << "none made";
    {
        NamedMutex mine;
        ASSERT_EQ(mine.Create(kTitle), NamedMutex::Result::Created);
        EXPECT_FALSE(NamedMutex::IsFree(kTitle)) << "held by this process";
        // Compares the whole text of the file: asking about a held name must neither empty nor
        // rewrite the note, because other processes read the holder's launch from it.
        EXPECT_EQ(FileText(NamedMutex::LockPath(kTitle)->string()),
                  std::to_string(::getpid()) + " " +
                      std::to_string(NamedMutex::Launched().count()) + "\n")
            << "the note, left as it was";
    }
    EXPECT_TRUE(NamedMutex::IsFree(kTitle)) << "let go";
    {
        HolderProcess holder(kTitle, {.holds = HolderProcess::Holds::Mutex});
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(NamedMutex::IsFree(kTitle)) << "held by another process";
        holder.Kill();
        // A killed holder cannot tidy up, so its lock file remains. The name is free all the same,
        // because the lock counts and not the file, and the Create below confirms that the answer
        // holds in practice.
        EXPECT_TRUE(NamedMutex::IsFree(kTitle)) << "its holder killed";
    }
    NamedMutex next;
    EXPECT_EQ(next.Create(kTitle), NamedMutex::Result::Created);
}

} // namespace
