// Preloaded into the program by tests, it holds the program's calls to the disk, as a disk that
// spins up or a network home folder does: while the file that ORV_SLOW_DISK names exists, each
// call it lists first sleeps for the milliseconds it gives, as "4000 write rename". The calls:
// write (write), pwrite (pwrite), fsync (fsync and fdatasync), rename (rename, renameat and
// renameat2) and create (open and openat with O_CREAT, mkstemp and mkostemp). Writes and flushes
// are held on regular files only, so that the program's pipes and terminal go on as ever. As each
// hold begins, its call's name is added as a line to the file named as the marker with ".held"
// after it.
//
// Made safe for a signal handler, which may write a file: the real calls and the marker's name
// are taken as the library loads, and a hold reads its file through those calls and tells its
// number with nothing but its own code.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Open = int (*)(const char*, int, ...);
using OpenAt = int (*)(int, const char*, int, ...);
using Write = ssize_t (*)(int, const void*, size_t);
using PWrite = ssize_t (*)(int, const void*, size_t, off_t);
using Sync = int (*)(int);
using Rename = int (*)(const char*, const char*);
using RenameAt = int (*)(int, const char*, int, const char*);
using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned);
using MakeTemporary = int (*)(char*);
using MakeTemporaryWith = int (*)(char*, int);

struct Real {
    Open open;
    OpenAt openat;
    Write write;
    PWrite pwrite;
    Sync fsync;
    Sync fdatasync;
    Rename rename;
    RenameAt renameat;
    RenameAt2 renameat2;
    MakeTemporary mkstemp;
    MakeTemporaryWith mkostemp;
};
Real g_real;
// The marker's path; empty where ORV_SLOW_DISK names none, or one too long to keep.
char g_marker[4096];

template <typename Call>
Call Next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void LookUpTheRealCalls() {
    g_real = {Next<Open>("open"),
              Next<OpenAt>("openat"),
              Next<Write>("write"),
              Next<PWrite>("pwrite"),
              Next<Sync>("fsync"),
              Next<Sync>("fdatasync"),
              Next<Rename>("rename"),
              Next<RenameAt>("renameat"),
              Next<RenameAt2>("renameat2"),
              Next<MakeTemporary>("mkstemp"),
              Next<MakeTemporaryWith>("mkostemp")};
    const char* marker = std::getenv("ORV_SLOW_DISK");
    if (marker != nullptr && std::strlen(marker) < sizeof g_marker - sizeof ".held") {
        std::strcpy(g_marker, marker);
    }
}

bool IsRegular(int fd) {
    struct stat file {};
    return ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
}

// The whole milliseconds a text begins with, after any spaces; at leaves what follows.
long MsAt(const char*& at) {
    while (*at == ' ') {
        ++at;
    }
    long ms = 0;
    for (; *at >= '0' && *at <= '9' && ms < 100000000; ++at) {
        ms = ms * 10 + (*at - '0');
    }
    return ms;
}

void TellHeld(const char* call) {
    char path[sizeof g_marker];
    const std::size_t length = std::strlen(g_marker);
    std::memcpy(path, g_marker, length);
    std::memcpy(path + length, ".held", sizeof ".held");
    const int told = g_real.open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (told >= 0) {
        char line[32];
        const std::size_t size = std::min(std::strlen(call), sizeof line - 1);
        std::memcpy(line, call, size);
        line[size] = '\n';
        [[maybe_unused]] const ssize_t written = g_real.write(told, line, size + 1);
        ::close(told);
    }
}

// Sleeps as the marker asks for the call of that name, errno kept.
void HoldWhileAsked(const char* call) {
    if (g_marker[0] == '\0' || g_real.open == nullptr) {
        return;
    }
    const int saved = errno;
    const int asked = g_real.open(g_marker, O_RDONLY | O_CLOEXEC);
    if (asked < 0) {
        errno = saved;
        return;
    }
    char text[128] = {};
    const ssize_t got = ::read(asked, text, sizeof text - 1);
    ::close(asked);
    const char* calls = text;
    const long ms = got > 0 ? MsAt(calls) : 0;
    const std::size_t length = std::strlen(call);
    for (const char* at = calls; ms > 0 && (at = std::strstr(at, call)) != nullptr; at += length) {
        const bool whole =
            at[-1] == ' ' && (at[length] == '\0' || at[length] == ' ' || at[length] == '\n');
        if (whole) {
            TellHeld(call);
            timespec hold{ms / 1000, (ms % 1000) * 1000000};
            while (::nanosleep(&hold, &hold) != 0) {
            }
            break;
        }
    }
    errno = saved;
}

void HoldWrite(int fd, const char* call) {
    if (IsRegular(fd)) {
        HoldWhileAsked(call);
    }
}

// An open's mode, from its arguments where its flags give one; a file made is held first.
mode_t ModeOfHeldOpen(int flags, va_list arguments) {
    if ((flags & O_CREAT) != 0) {
        HoldWhileAsked("create");
    }
    const bool given = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return given ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOfHeldOpen(flags, arguments);
    va_end(arguments);
    return g_real.open(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOfHeldOpen(flags, arguments);
    va_end(arguments);
    return g_real.openat(folder, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    HoldWrite(fd, "write");
    return g_real.write(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    HoldWrite(fd, "pwrite");
    return g_real.pwrite(fd, bytes, count, offset);
}

int fsync(int fd) {
    HoldWrite(fd, "fsync");
    return g_real.fsync(fd);
}

int fdatasync(int fd) {
    HoldWrite(fd, "fsync");
    return g_real.fdatasync(fd);
}

int rename(const char* from, const char* to) noexcept {
    HoldWhileAsked("rename");
    return g_real.rename(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    HoldWhileAsked("rename");
    return g_real.renameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned flags) noexcept {
    HoldWhileAsked("rename");
    return g_real.renameat2(fromFolder, from, toFolder, to, flags);
}

int mkstemp(char* name) {
    HoldWhileAsked("create");
    return g_real.mkstemp(name);
}

int mkostemp(char* name, int flags) {
    HoldWhileAsked("create");
    return g_real.mkostemp(name, flags);
}

// The same calls under their names for 64-bit offsets, which are the ones above on this host.
static_assert(sizeof(off_t) == 8);
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));
ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset)
    __attribute__((alias("pwrite")));

} // extern "C"
