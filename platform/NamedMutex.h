// NamedMutex: a mutex that every process of the user knows by its name, for the program's
// single running instance. The first to create a name holds it until it is destroyed or its
// process ends, however it ends; every other Create of that name, in this process or another,
// answers AlreadyExists meanwhile.
//
// It is an exclusive lock on a file named after the mutex in the user's data folder ("locks"),
// so it follows ORVILANE_DATA_DIR like everything else the program keeps. A symbolic link or
// anything but a regular file at the lock file's path is never followed or used: Create fails.
//
// The holder notes in the lock file its process number and its launch, "<pid> <ms since boot>"
// on one line, replacing what an earlier holder noted; once it begins its end it adds a second,
// "ending <ms since boot>". Who holds a name is told from the host's table of locks
// (/proc/locks) and the processes' open files (/proc/<pid>/fdinfo, which tells a file without a
// look at it, so that a hung file system elsewhere never holds a start); how long the holder has
// run, from its note, else (a note of another process, or none, as an older build leaves) from
// its start time (/proc/<pid>/stat) and the time since boot (/proc/uptime).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class NamedMutex {
public:
    enum class Result { Created, AlreadyExists, Failed };
    // What stands at the lock file's path, for its holder.
    enum class Standing {
        Held,    // the file held
        Lost,    // nothing, or another file: a later Create may hold the name anew
        Unknown, // the path could not be looked at (a folder that may not be searched, say)
    };

    // A process that holds a name.
    struct Holder {
        pid_t pid = 0;
        std::string command; // its command name as the host keeps it, control bytes as '?'
        std::optional<std::chrono::milliseconds> age; // how long since its launch, where told
        // How long since it began its end, where it noted that; 0 for an end noted ahead of
        // this process's clock.
        std::optional<std::chrono::milliseconds> ending;
    };

    // The time since the host's boot, as the host counts process start times.
    static std::chrono::milliseconds SinceBoot();
    // When the program this process runs was launched, as SinceBoot counts: taken as it loads,
    // so a wrapper that ran long before its exec does not count.
    static std::chrono::milliseconds Launched();

    NamedMutex() = default;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex() { Close(); }

    // The lock file of a name; nullopt for a name that cannot have one. The name's other files
    // (such as a socket) go beside it, with other extensions.
    static std::optional<std::filesystem::path> LockPath(std::u16string_view name);

    // Releases a name held before. Once it holds the name it notes the launch given.
    Result Create(std::u16string_view name, std::chrono::milliseconds launched = Launched());
    void Close();
    bool IsHeld() const { return m_file >= 0; }
    // Whether the file held is still the one at the lock file's path (the same device and
    // inode). A lock file removed or replaced under a holder lets another process create the
    // name anew, so the holder is then no longer the only one. Unknown sets error to the host's
    // error number; Lost also when nothing is held.
    Standing CheckItsPath(int& error) const;
    bool IsStillAtItsPath() const;
    // Notes that the holder has begun its end, and when, the first time. Safe in a signal
    // handler.
    void NoteEnding() const;

    // The process holding the name, where it can be told: the one the host lists as having
    // locked the lock file while it still has the file open, else another process that has it
    // open (the lock stays with processes forked from the locker, which may have ended). Never
    // this process.
    static std::optional<Holder> FindHolder(std::u16string_view name);
    // True when nobody holds the name, so that a Create now would hold it (a lock file removed
    // leaves the name free). Makes and changes nothing.
    static bool IsFree(std::u16string_view name);
    // The launch that a lock file's note gives for the holder with that process number; nullopt
    // for a note of another process, or one that does not read.
    static std::optional<std::chrono::milliseconds> LaunchFrom(std::string_view note, pid_t holder);
    // When the holder with that process number began its end, as SinceBoot counts, where its
    // note says so.
    static std::optional<std::chrono::milliseconds> EndingFrom(std::string_view note, pid_t holder);
    // The process that a table of locks, as /proc/locks reads, gives as holding a flock on the
    // file of that device and inode; 0 for none listed or one it cannot name.
    static pid_t FlockHolderIn(std::string_view table, dev_t device, ino_t inode);
    // How long a process has run, from its line as /proc/<pid>/stat reads (its start, in clock
    // ticks after boot, is the 22nd field) and the time since boot as /proc/uptime reads
    // (seconds); nullopt for either one unreadable.
    static std::optional<std::chrono::milliseconds>
    AgeFrom(std::string_view stat, std::string_view uptime, long ticksPerSecond);

private:
    int m_file = -1;
    std::filesystem::path m_path;
    // The first line's length; 0 where it could not be written, and nothing is added to it.
    std::size_t m_noteLength = 0;
    mutable std::atomic<bool> m_endingNoted{false};
};
