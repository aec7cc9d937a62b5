// NamedMutex: flock on a lock file; the kernel drops the lock with the process. The launch is
// counted on CLOCK_BOOTTIME, the clock of the host's process start times and of /proc/uptime.
#include "platform/NamedMutex.h"

#include "platform/HostNames.h"
#include "platform/SignalSafeText.h"
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

std::chrono::milliseconds BootClock() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::nanoseconds(now.tv_nsec));
}

// Before main: as close to the exec as this program gets.
const std::chrono::milliseconds g_launched = BootClock();

// A note is two short lines at most; a lock file longer than this is no holder's note.
constexpr std::size_t kNoteLimit = 96;
constexpr std::string_view kEndingWord = "ending ";

// A whole decimal number above 0; 0 for anything else.
pid_t PidFrom(std::string_view text) {
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    return error == std::errc{} && end == text.data() + text.size() && pid > 0 ? pid : 0;
}

// What a file holds; as much as could be read where it cannot be read whole, as a file of
// /proc whose process or descriptor goes meanwhile.
std::string FileText(const std::string& path) {
    std::string text;
    const int file = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return text;
    }
    char chunk[4096];
    for (ssize_t got; (got = ::read(file, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(file);
    return text;
}

// The number after "<key>:" at the start of a line, as /proc/<pid>/fdinfo/<n> gives its fields.
std::optional<unsigned long long> FieldIn(std::string_view text, std::string_view key) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
            line.remove_prefix(key.size() + 1);
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            unsigned long long value = 0;
            const auto [parsed, error] =
                std::from_chars(line.data(), line.data() + line.size(), value);
            return error == std::errc{} ? std::optional(value) : std::nullopt;
        }
        at = end + 1;
    }
    return std::nullopt;
}

// The device of the mount with that id in a table of mounts as /proc/<pid>/mountinfo reads:
// "<id> <parent> <major>:<minor> ..." a line.
std::optional<dev_t> MountDeviceIn(std::string_view table, unsigned long long mount) {
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        unsigned long long id = 0, parent = 0;
        unsigned major = 0, minor = 0;
        char colon = 0;
        if (fields >> id >> parent >> major >> colon >> minor && colon == ':' && id == mount) {
            return ::makedev(major, minor);
        }
    }
    return std::nullopt;
}

// Whether the process has the file of that device and inode open. Told from what the kernel
// keeps of each descriptor (/proc/<pid>/fdinfo: its mount and inode), never by a look at the
// file itself, which would wait on whatever file system the file is on, a hung one included.
bool HasOpen(pid_t pid, dev_t device, ino_t inode) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::optional<std::string> mounts;
    std::error_code error;
    for (std::filesystem::directory_iterator fd(process + "/fdinfo", error), end;
         !error && fd != end; fd.increment(error)) {
        const std::string info = FileText(fd->path());
        const std::optional<unsigned long long> mount = FieldIn(info, "mnt_id");
        if (!mount || FieldIn(info, "ino") != inode) {
            continue;
        }
        // Mount ids are the process's own: read in its table, in whatever namespace it runs.
        if (!mounts) {
            mounts = FileText(process + "/mountinfo");
        }
        if (MountDeviceIn(*mounts, *mount) == device) {
            return true;
        }
    }
    return false;
}

// The first process but this one that has the file open; 0 for none.
pid_t AnyOtherWithOpen(dev_t device, ino_t inode) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t pid = PidFrom(entry->path().filename().native());
        if (pid != 0 && pid != ::getpid() && HasOpen(pid, device, inode)) {
            return pid;
        }
    }
    return 0;
}

// Set by the process itself, so any bytes at all.
std::string CommandOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    std::getline(in, command);
    for (char& c : command) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return command;
}

std::optional<std::chrono::milliseconds> AgeOf(pid_t pid) {
    return NamedMutex::AgeFrom(FileText("/proc/" + std::to_string(pid) + "/stat"),
                               FileText("/proc/uptime"), ::sysconf(_SC_CLK_TCK));
}

std::string NoteIn(const std::filesystem::path& lock) {
    std::ifstream in(lock, std::ios::binary);
    std::string note(kNoteLimit + 1, '\0');
    in.read(note.data(), static_cast<std::streamsize>(note.size()));
    note.resize(static_cast<std::size_t>(in.gcount()));
    return note;
}

// How long since the holder's launch: from its note, else from its start.
std::optional<std::chrono::milliseconds> HolderAge(pid_t pid, std::string_view note,
                                                   std::chrono::milliseconds now) {
    const std::optional<std::chrono::milliseconds> launched = NamedMutex::LaunchFrom(note, pid);
    if (launched && *launched <= now) {
        return now - *launched;
    }
    return AgeOf(pid);
}

} // namespace

std::chrono::milliseconds NamedMutex::SinceBoot() {
    return BootClock();
}

std::chrono::milliseconds NamedMutex::Launched() {
    return g_launched;
}

std::optional<std::filesystem::path> NamedMutex::LockPath(std::u16string_view name) {
    const std::optional<std::string> escaped = HostNames::Escape(name);
    const std::optional<std::filesystem::path> data = UserDataFolder::Path();
    if (!escaped || escaped->empty() || escaped->size() > 200 || !data) {
        return std::nullopt;
    }
    return *data / "locks" / (*escaped + ".lock");
}

NamedMutex::Result NamedMutex::Create(std::u16string_view name,
                                      std::chrono::milliseconds launched) {
    Close();
    const std::optional<std::filesystem::path> lock = LockPath(name);
    if (!lock || !UserDataFolder::Ensure()) {
        return Result::Failed;
    }
    const std::filesystem::path& path = *lock;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Never through a symbolic link (it could make a file anywhere the link points), and only
    // a regular file: a FIFO or device left there would not lock.
    const int file = ::open(
        path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (file < 0) {
        return Result::Failed;
    }
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return Result::Failed;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(file);
        return held ? Result::AlreadyExists : Result::Failed;
    }
    // Emptied first, so that no one reads the note of an earlier holder as this one's. A note
    // that cannot be written leaves the age to be told from the process's start.
    const std::string note =
        std::to_string(::getpid()) + " " + std::to_string(launched.count()) + "\n";
    m_noteLength = 0;
    if (::ftruncate(file, 0) == 0 &&
        ::pwrite(file, note.data(), note.size(), 0) == static_cast<ssize_t>(note.size())) {
        m_noteLength = note.size();
    }
    m_endingNoted = false;
    m_file = file;
    m_path = path;
    return Result::Created;
}

void NamedMutex::Close() {
    if (m_file >= 0) {
        ::close(m_file);
    }
    m_file = -1;
    m_path.clear();
}

NamedMutex::Standing NamedMutex::CheckItsPath(int& error) const {
    error = 0;
    if (m_file < 0) {
        return Standing::Lost;
    }
    struct stat held {};
    struct stat there {};
    if (::fstat(m_file, &held) != 0 || ::lstat(m_path.c_str(), &there) != 0) {
        // Only a path that leads nowhere is known to be free for another holder.
        if (errno == ENOENT || errno == ENOTDIR) {
            return Standing::Lost;
        }
        error = errno;
        return Standing::Unknown;
    }
    return held.st_dev == there.st_dev && held.st_ino == there.st_ino ? Standing::Held
                                                                      : Standing::Lost;
}

bool NamedMutex::IsStillAtItsPath() const {
    int error = 0;
    return CheckItsPath(error) == Standing::Held;
}

pid_t NamedMutex::FlockHolderIn(std::string_view table, dev_t device, ino_t inode) {
    // "<id>: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF", the numbers of the
    // device in hex; a process waiting for the lock has "->" before the kind.
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", ::major(device), ::minor(device),
                  static_cast<unsigned long long>(inode));
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, kind, mode, type, pid, locked;
        fields >> id >> kind >> mode >> type >> pid >> locked;
        if (kind == "FLOCK" && locked == file) {
            return PidFrom(pid);
        }
    }
    return 0;
}

std::optional<std::chrono::milliseconds>
NamedMutex::AgeFrom(std::string_view stat, std::string_view uptime, long ticksPerSecond) {
    // The command name, in parentheses, may hold spaces and parentheses of its own: the fields
    // are counted from the last ')', which ends the second.
    const std::size_t named = stat.rfind(')');
    if (named == std::string_view::npos || ticksPerSecond <= 0) {
        return std::nullopt;
    }
    std::istringstream fields{std::string(stat.substr(named + 1))};
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    unsigned long long startTicks = 0;
    const auto [startEnd, startError] =
        std::from_chars(field.data(), field.data() + field.size(), startTicks);
    double sinceBoot = 0;
    const std::size_t uptimeEnd = std::min(uptime.find(' '), uptime.size());
    const auto [bootEnd, bootError] =
        std::from_chars(uptime.data(), uptime.data() + uptimeEnd, sinceBoot);
    if (!fields || startError != std::errc{} || startEnd != field.data() + field.size() ||
        bootError != std::errc{} || bootEnd != uptime.data() + uptimeEnd) {
        return std::nullopt;
    }
    const double seconds =
        sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    // The start is counted in whole ticks, so it may seem a little later than now.
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000));
}

std::optional<NamedMutex::Holder> NamedMutex::FindHolder(std::u16string_view name) {
    const std::optional<std::filesystem::path> lock = LockPath(name);
    struct stat file {};
    if (!lock || ::lstat(lock->c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        return std::nullopt;
    }
    const std::string table = FileText("/proc/locks");
    pid_t pid = FlockHolderIn(table, file.st_dev, file.st_ino);
    // The locker listed may have ended, its number even gone to another process, while a
    // process forked from it keeps the lock.
    if (pid == ::getpid() || (pid != 0 && !HasOpen(pid, file.st_dev, file.st_ino))) {
        pid = 0;
    }
    if (pid == 0) {
        pid = AnyOtherWithOpen(file.st_dev, file.st_ino);
    }
    if (pid == 0) {
        return std::nullopt;
    }
    const std::string note = NoteIn(*lock);
    const std::chrono::milliseconds now = SinceBoot();
    std::optional<std::chrono::milliseconds> ending = EndingFrom(note, pid);
    if (ending) {
        ending = now - std::min(*ending, now);
    }
    return Holder{pid, CommandOf(pid), HolderAge(pid, note, now), ending};
}

bool NamedMutex::IsFree(std::u16string_view name) {
    const std::optional<std::filesystem::path> lock = LockPath(name);
    if (!lock) {
        return false;
    }
    const int file =
        ::open(lock->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return errno == ENOENT;
    }
    struct stat status {};
    // Held for a moment only: a Create meanwhile finds the name held and asks again.
    const bool free = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                      ::flock(file, LOCK_EX | LOCK_NB) == 0;
    ::close(file);
    return free;
}

namespace {

// A whole decimal number of at least 0 that fills text.
std::optional<long long> CountFrom(std::string_view text) {
    long long count = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc{} || end != text.data() + text.size() || count < 0) {
        return std::nullopt;
    }
    return count;
}

// The holder's note, "<pid> <launch>\n", and the line its end adds, "ending <when>\n"; nullopt
// for a note of another process or one that does not read.
struct Note {
    std::chrono::milliseconds launched;
    std::optional<std::chrono::milliseconds> ending;
};

std::optional<Note> NoteFrom(std::string_view note, pid_t holder) {
    const std::size_t lineEnd = note.find('\n');
    const std::size_t space = note.find(' ');
    if (lineEnd == std::string_view::npos || space >= lineEnd || holder <= 0 ||
        PidFrom(note.substr(0, space)) != holder) {
        return std::nullopt;
    }
    const std::optional<long long> launched =
        CountFrom(note.substr(space + 1, lineEnd - space - 1));
    if (!launched) {
        return std::nullopt;
    }
    Note read{std::chrono::milliseconds(*launched), std::nullopt};
    const std::string_view rest = note.substr(lineEnd + 1);
    if (rest.empty()) {
        return read;
    }
    const std::optional<long long> ending =
        rest.starts_with(kEndingWord) && rest.back() == '\n'
            ? CountFrom(rest.substr(kEndingWord.size(), rest.size() - kEndingWord.size() - 1))
            : std::nullopt;
    if (!ending) {
        return std::nullopt;
    }
    read.ending = std::chrono::milliseconds(*ending);
    return read;
}

} // namespace

std::optional<std::chrono::milliseconds> NamedMutex::LaunchFrom(std::string_view note,
                                                                pid_t holder) {
    const std::optional<Note> read = NoteFrom(note, holder);
    return read ? std::optional(read->launched) : std::nullopt;
}

std::optional<std::chrono::milliseconds> NamedMutex::EndingFrom(std::string_view note,
                                                                pid_t holder) {
    const std::optional<Note> read = NoteFrom(note, holder);
    return read ? read->ending : std::nullopt;
}

void NamedMutex::NoteEnding() const {
    if (m_file < 0 || m_noteLength == 0 || m_endingNoted.exchange(true)) {
        return;
    }
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000 +
                                  static_cast<unsigned long long>(now.tv_nsec / 1000000);
    char line[48];
    char* end = line + sizeof line;
    *--end = '\n';
    char* at = SignalSafeText::DecimalBefore(end, ms) - kEndingWord.size();
    std::memcpy(at, kEndingWord.data(), kEndingWord.size());
    const auto length = static_cast<std::size_t>(line + sizeof line - at);
    [[maybe_unused]] const ssize_t written =
        ::pwrite(m_file, at, length, static_cast<off_t>(m_noteLength));
}
