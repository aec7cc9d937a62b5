// held_folder BACKING MOUNTPOINT CONTROL: mounts MOUNTPOINT, in the foreground, as a FUSE file
// system that passes every call through to the folder BACKING, and holds its calls on demand, as
// a slow or hung network home folder does. While the file CONTROL exists, each call it lists
// first sleeps for the milliseconds it gives, as "4000 getattr write" ("all" for every call);
// CONTROL is read afresh on each call. Paths in it ("/locks") hold only calls on paths that begin
// so, and "once" only the first call to come, CONTROL then removed. As each hold begins,
// "<call> <path>" is added as a line to the file CONTROL with ".held" after it.
//
// The kernel keeps no attributes, names or contents, so that every stat, lookup (a getattr
// here), read and write reaches this process. There is no flock call: the kernel then keeps
// flocks itself, and /proc/locks lists them, as on a local disk. A file removed (or replaced by
// a rename) while open is renamed to a hidden one, .fuse_hidden..., until its last close, as
// NFS does, so that its descriptors, fstat among them, go on working. Ended by SIGTERM or
// SIGINT, it unmounts; a call held meanwhile fails at once.
#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <fuse_lowlevel.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

int g_backing = -1;
std::string g_control;

// A path the library gives, relative to the backing folder.
const char* Relative(const char* path) {
    return path[1] == '\0' ? "." : path + 1;
}

// A system call's result as the library takes it: a negated errno for a failure.
template <typename Count>
int Result(Count result) {
    return result < 0 ? -errno : static_cast<int>(result);
}

std::string ControlText() {
    const int control = ::open(g_control.c_str(), O_RDONLY | O_CLOEXEC);
    if (control < 0) {
        return {};
    }
    char text[512];
    const ssize_t got = ::read(control, text, sizeof text);
    ::close(control);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
}

void TellHeld(const char* call, const char* path) {
    const std::string line = std::string(call) + (path ? std::string(" ") + path : "") + "\n";
    const std::string held = g_control + ".held";
    const int told = ::open(held.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (told >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(told, line.data(), line.size());
        ::close(told);
    }
}

// Sleeps as CONTROL asks for the call, in short steps so that the end of the file system is not
// kept waiting; false where it ended meanwhile.
bool Hold(const char* call, const char* path) {
    std::istringstream asked(ControlText());
    long ms = 0;
    asked >> ms;
    bool once = false;
    bool named = false;
    bool anyPath = true;
    bool onPath = false;
    const std::string_view at = path ? path : "";
    for (std::string word; ms > 0 && asked >> word;) {
        if (word == "once") {
            once = true;
        } else if (word.starts_with('/')) {
            anyPath = false;
            onPath = onPath || at.starts_with(word);
        } else {
            named = named || word == call || word == "all";
        }
    }
    if (named && (anyPath || onPath)) {
        // The one call that removes the file is the one held.
        if (!once || ::unlink(g_control.c_str()) == 0) {
            TellHeld(call, path);
            fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (std::chrono::steady_clock::now() < end) {
                if (fuse_session_exited(session)) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        }
    }
    return true;
}

// Fails the call as a connection gone does where the file system ended while it was held.
#define HOLD(call, path)                                                                           \
    do {                                                                                           \
        if (!Hold(call, path)) {                                                                   \
            return -ENOTCONN;                                                                      \
        }                                                                                          \
    } while (false)

// Files are made by this process; they belong to the caller, as on a local disk.
int OwnedByCaller(const char* path, int made) {
    if (made < 0 || ::geteuid() != 0) {
        return Result(made);
    }
    const fuse_context* caller = fuse_get_context();
    return Result(
        ::fchownat(g_backing, Relative(path), caller->uid, caller->gid, AT_SYMLINK_NOFOLLOW));
}

void* Init(fuse_conn_info* connection, fuse_config* config) {
    connection->want &= ~FUSE_CAP_WRITEBACK_CACHE;
    config->use_ino = 1;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->auto_cache = 0;
    return nullptr;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info* file) {
    HOLD("getattr", path);
    if (file) {
        return Result(::fstat(static_cast<int>(file->fh), status));
    }
    return Result(::fstatat(g_backing, Relative(path), status, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* target, size_t size) {
    HOLD("readlink", path);
    const ssize_t length = ::readlinkat(g_backing, Relative(path), target, size - 1);
    if (length < 0) {
        return -errno;
    }
    target[length] = '\0';
    return 0;
}

int MakeNode(const char* path, mode_t mode, dev_t device) {
    HOLD("mknod", path);
    return OwnedByCaller(path, ::mknodat(g_backing, Relative(path), mode, device));
}

int MakeFolder(const char* path, mode_t mode) {
    HOLD("mkdir", path);
    return OwnedByCaller(path, ::mkdirat(g_backing, Relative(path), mode));
}

int Unlink(const char* path) {
    HOLD("unlink", path);
    return Result(::unlinkat(g_backing, Relative(path), 0));
}

int RemoveFolder(const char* path) {
    HOLD("rmdir", path);
    return Result(::unlinkat(g_backing, Relative(path), AT_REMOVEDIR));
}

int SymbolicLink(const char* target, const char* path) {
    HOLD("symlink", path);
    return OwnedByCaller(path, ::symlinkat(target, g_backing, Relative(path)));
}

int Rename(const char* from, const char* to, unsigned flags) {
    HOLD("rename", from);
    return Result(::renameat2(g_backing, Relative(from), g_backing, Relative(to), flags));
}

int Link(const char* from, const char* to) {
    HOLD("link", from);
    return Result(::linkat(g_backing, Relative(from), g_backing, Relative(to), 0));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file) {
    HOLD("chmod", path);
    if (file) {
        return Result(::fchmod(static_cast<int>(file->fh), mode));
    }
    return Result(::fchmodat(g_backing, Relative(path), mode, 0));
}

int ChangeOwner(const char* path, uid_t user, gid_t group, fuse_file_info* file) {
    HOLD("chown", path);
    if (file) {
        return Result(::fchown(static_cast<int>(file->fh), user, group));
    }
    return Result(::fchownat(g_backing, Relative(path), user, group, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    HOLD("truncate", path);
    if (file) {
        return Result(::ftruncate(static_cast<int>(file->fh), size));
    }
    const int opened = ::openat(g_backing, Relative(path), O_WRONLY | O_CLOEXEC);
    if (opened < 0) {
        return -errno;
    }
    const int result = Result(::ftruncate(opened, size));
    ::close(opened);
    return result;
}

int Open(const char* path, fuse_file_info* file) {
    HOLD("open", path);
    const int opened = ::openat(g_backing, Relative(path), file->flags | O_CLOEXEC);
    if (opened < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(opened);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    HOLD("create", path);
    const int made = ::openat(g_backing, Relative(path), file->flags | O_CREAT | O_CLOEXEC, mode);
    if (made < 0) {
        return -errno;
    }
    if (const int owned = OwnedByCaller(path, 0); owned != 0) {
        ::close(made);
        return owned;
    }
    file->fh = static_cast<uint64_t>(made);
    return 0;
}

int Read(const char* path, char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    HOLD("read", path);
    return Result(::pread(static_cast<int>(file->fh), bytes, size, offset));
}

int Write(const char* path, const char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    HOLD("write", path);
    return Result(::pwrite(static_cast<int>(file->fh), bytes, size, offset));
}

int StatFs(const char* path, struct statvfs* status) {
    HOLD("statfs", path);
    return Result(::fstatvfs(g_backing, status));
}

// Called at each close of a descriptor of the file; the file stays open until its release.
int Flush(const char* path, fuse_file_info* file) {
    HOLD("flush", path);
    return Result(::close(::dup(static_cast<int>(file->fh))));
}

int Release(const char* path, fuse_file_info* file) {
    HOLD("release", path);
    return Result(::close(static_cast<int>(file->fh)));
}

int Sync(const char* path, int dataOnly, fuse_file_info* file) {
    HOLD("fsync", path);
    const int opened = static_cast<int>(file->fh);
    return Result(dataOnly ? ::fdatasync(opened) : ::fsync(opened));
}

int OpenFolder(const char* path, fuse_file_info* file) {
    HOLD("opendir", path);
    const int opened = ::openat(g_backing, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = opened < 0 ? nullptr : ::fdopendir(opened);
    if (!folder) {
        const int error = errno;
        if (opened >= 0) {
            ::close(opened);
        }
        return -error;
    }
    file->fh = reinterpret_cast<uint64_t>(folder);
    return 0;
}

// The whole folder in one go: the library keeps the entries for the reads that follow.
int ReadFolder(const char* path, void* entries, fuse_fill_dir_t fill, off_t, fuse_file_info* file,
               fuse_readdir_flags) {
    HOLD("readdir", path);
    DIR* folder = reinterpret_cast<DIR*>(file->fh);
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(entries, entry->d_name, &status, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
    }
    return 0;
}

int ReleaseFolder(const char* path, fuse_file_info* file) {
    HOLD("releasedir", path);
    return Result(::closedir(reinterpret_cast<DIR*>(file->fh)));
}

int SyncFolder(const char* path, int dataOnly, fuse_file_info* file) {
    HOLD("fsyncdir", path);
    const int opened = ::dirfd(reinterpret_cast<DIR*>(file->fh));
    return Result(dataOnly ? ::fdatasync(opened) : ::fsync(opened));
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* file) {
    HOLD("utimens", path);
    if (file) {
        return Result(::futimens(static_cast<int>(file->fh), times));
    }
    return Result(::utimensat(g_backing, Relative(path), times, AT_SYMLINK_NOFOLLOW));
}

int Allocate(const char* path, int mode, off_t offset, off_t length, fuse_file_info* file) {
    HOLD("fallocate", path);
    return Result(::fallocate(static_cast<int>(file->fh), mode, offset, length));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT CONTROL\n", argv[0]);
        return 2;
    }
    // Descriptors left open by whoever started it could be files on this very mount, whose
    // release as it ends would wait for it.
    ::close_range(3, ~0U, 0);
    // It ends with the thread that started it, so that a test program that dies unmounts it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    g_backing = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_backing < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Made absolute: the file system runs from the root folder.
    g_control = std::filesystem::absolute(argv[3]).string();
    // Modes are made as the caller asks; the kernel has applied its umask.
    ::umask(0);
    // Signals its starter ignored or blocked would keep fuse's own handlers from ending it.
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
    for (const int end : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(end, SIG_DFL);
    }

    fuse_operations calls{};
    calls.init = Init;
    calls.getattr = GetAttr;
    calls.readlink = ReadLink;
    calls.mknod = MakeNode;
    calls.mkdir = MakeFolder;
    calls.unlink = Unlink;
    calls.rmdir = RemoveFolder;
    calls.symlink = SymbolicLink;
    calls.rename = Rename;
    calls.link = Link;
    calls.chmod = ChangeMode;
    calls.chown = ChangeOwner;
    calls.truncate = Truncate;
    calls.open = Open;
    calls.create = Create;
    calls.read = Read;
    calls.write = Write;
    calls.statfs = StatFs;
    calls.flush = Flush;
    calls.release = Release;
    calls.fsync = Sync;
    calls.opendir = OpenFolder;
    calls.readdir = ReadFolder;
    calls.releasedir = ReleaseFolder;
    calls.fsyncdir = SyncFolder;
    calls.utimens = SetTimes;
    calls.fallocate = Allocate;

    // Idle threads are bounded as libfuse 3.14 would have it unasked, but without its warning.
    std::string options =
        "fsname=held_folder,subtype=held_folder,default_permissions,max_idle_threads=10";
    if (::geteuid() == 0) {
        options += ",allow_other";
    }
    char* arguments[] = {
        argv[0], const_cast<char*>("-f"), const_cast<char*>("-o"), options.data(), argv[2],
        nullptr};
    return fuse_main(5, arguments, &calls, nullptr);
}
