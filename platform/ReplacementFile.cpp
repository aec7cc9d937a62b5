// ReplacementFile: write, flush, sync, rename, then sync the folder so the rename lasts too.
#include "platform/ReplacementFile.h"

#include "platform/DeviceFiles.h"
#include "platform/StepHook.h"
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view kTemporaryPrefix = ".orv-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The largest process id the kernel hands out.
constexpr std::uint64_t kLargestProcessId = 4194304;

// A decimal number as std::to_string writes it (no sign, no leading zero), from 1 to most.
bool IsNumber(std::string_view text, std::uint64_t most) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && text.front() != '0' && error == std::errc() && stop == end &&
           value <= most;
}

// ".orv-<pid>-<n>.tmp", exactly as CreateTemporary names its files.
bool IsTemporaryName(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && IsNumber(name.substr(0, dash), kLargestProcessId) &&
           IsNumber(name.substr(dash + 1), UINT_MAX);
}

// The test's seam into each step that reaches the disk.
using Seam = StepHook<ReplacementFile::Step>;

// Opens a file of a fresh name beside the target, hidden, short whatever the target's name and
// matching no puzzle-file pattern: its descriptor, or -1 when no free name could be made or the
// folder refuses a new file.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                 std::to_string(++counter) + std::string(kTemporarySuffix);
        temporary = target.parent_path() / name;
        int fd = -1;
        Seam::Run(ReplacementFile::Step::Create, [&] {
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd < 0 ? -1 : 0;
        });
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplacementFile::~ReplacementFile() {
    Discard();
}

bool ReplacementFile::Open(std::u16string_view devicePath) {
    Discard();
    m_error = 0;
    const std::optional<std::filesystem::path> host = DeviceFiles::HostPath(devicePath);
    if (!host) {
        return false;
    }
    if (!UserDataFolder::Ensure()) {
        m_error = errno;
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_directory(*host, error) || host->filename().empty()) {
        return false;
    }
    // A file that may not be written keeps its contents, as opening it for writing would.
    struct stat existing;
    const bool exists = ::stat(host->c_str(), &existing) == 0;
    if (exists && Seam::Run(Step::Check, [&] { return ::access(host->c_str(), W_OK); }) != 0) {
        // A read-only file system refuses every name; the file's own permission only its own.
        m_error = errno == EROFS ? EROFS : 0;
        return false;
    }
    const int fd = CreateTemporary(*host, m_temporary);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
    m_stream = ::fdopen(fd, "w");
    if (!m_stream) {
        m_error = errno;
        ::close(fd);
        ::unlink(m_temporary.c_str());
        return false;
    }
    m_target = *host;
    return true;
}

bool ReplacementFile::Commit() {
    if (!m_stream) {
        return false;
    }
    m_error = 0;
    errno = 0;
    bool written = std::fflush(m_stream) == 0 && !std::ferror(m_stream) &&
                   Seam::Run(Step::Sync, [&] { return ::fsync(::fileno(m_stream)); }) == 0;
    if (!written) {
        m_error = errno != 0 ? errno : EIO;
    }
    if (std::fclose(m_stream) != 0 && written) {
        m_error = errno;
        written = false;
    }
    m_stream = nullptr;
    if (written && Seam::Run(Step::Replace, [&] {
                       return ::rename(m_temporary.c_str(), m_target.c_str());
                   }) != 0) {
        m_error = errno;
        written = false;
    }
    if (!written) {
        ::unlink(m_temporary.c_str());
        return false;
    }
    SyncFolder(m_target.parent_path());
    return true;
}

void ReplacementFile::Discard() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
        ::unlink(m_temporary.c_str());
    }
}

void ReplacementFile::SetStepHook(std::function<int(Step)> hook) {
    Seam::Set(std::move(hook));
}

int ReplacementFile::RemoveStaleTemporaries(std::u16string_view deviceFolder) {
    const std::optional<std::filesystem::path> folder = DeviceFiles::HostPath(deviceFolder);
    if (!folder) {
        return 0;
    }
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(*folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        if (IsTemporaryName(it->path().filename().string()) &&
            it->symlink_status(ignored).type() == std::filesystem::file_type::regular &&
            ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
