// NamedMutex: flock on a lock file; the kernel drops the lock with the process.
#include "platform/NamedMutex.h"

#include "platform/HostNames.h"
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

std::optional<std::filesystem::path> NamedMutex::LockPath(std::u16string_view name) {
    const std::optional<std::string> escaped = HostNames::Escape(name);
    const std::optional<std::filesystem::path> data = UserDataFolder::Path();
    if (!escaped || escaped->empty() || escaped->size() > 200 || !data) {
        return std::nullopt;
    }
    return *data / "locks" / (*escaped + ".lock");
}

NamedMutex::Result NamedMutex::Create(std::u16string_view name) {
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
