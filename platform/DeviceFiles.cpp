// Device paths resolved onto the program's folder and the user's data folder.
#include "platform/DeviceFiles.h"

#include "platform/HostNames.h"
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace {

// Maps device paths, with backslashes or slashes, to host paths and does the file work on them.
// HostPath is the centre: Split cuts the path into checked names, a base folder is chosen from the
// first two, and the rest are looked up one by one below it. Open, Exists, IsFolder, DeleteFile
// and CreateFolder all go through it and fail when it gives no path. Open also turns the fopen
// mode into open flags and leaves the descriptor checks to OpenRegular.
constexpr std::u16string_view kProgramFolder = u"\\Program Files\\Orvilane\\";

// Built at first use, so it can be set during static initialisation. An empty path means no
// override.
std::filesystem::path& ProgramFolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The names of the path in order, or false for a refused path.
bool Split(std::u16string_view path, std::vector<std::u16string_view>& names) {
    if (path.size() > DeviceFiles::kMaxPath) {
        return false;
    }
    std::size_t start = 0;
    // Runs one step past the end so that the end closes the last name like a separator. Empty
    // pieces are skipped: "\a\\b" gives a and b, and "\" gives no names at all.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) {
            continue;
        }
        if (i > start) {
            const std::u16string_view name = path.substr(start, i - start);
            // Refusing ".." here is what keeps a path from climbing out of its base folder.
            if (!DeviceFiles::IsValidName(name, false)) {
                return false;
            }
            // The names are views into the caller's path and last only as long as its characters.
            names.push_back(name);
        }
        start = i + 1;
    }
    return true;
}

std::optional<std::u16string> DecodeHostName(std::string_view hostName) {
    return DeviceFiles::DeviceName(hostName);
}

// The plus sign counts too, so "r+" writes although its first letter reads; "rb" does not.
bool Writes(const char* mode) {
    for (const char* m = mode; *m; ++m) {
        if (*m == 'w' || *m == 'a' || *m == '+') {
            return true;
        }
    }
    return false;
}

// The open(2) flags of an fopen mode; false for a mode fopen does not know. An 'x' after the
// first letter opens only a file it creates, which reading never does.
bool OpenFlags(const char* mode, int& flags) {
    if (mode[0] == '\0') {
        return false;
    }
    // The search starts after the first letter, so "r+b" and "rb+" both count as update. The empty
    // mode was refused above, which keeps mode + 1 inside the string.
    const bool update = std::strchr(mode + 1, '+') != nullptr;
    const int exclusive = std::strchr(mode + 1, 'x') != nullptr ? O_EXCL : 0;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        return exclusive == 0;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | exclusive;
        return true;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | exclusive;
        return true;
    default:
        return false;
    }
}

} // namespace

std::u16string DeviceFiles::ProgramFolder() {
    return std::u16string(kProgramFolder);
}

std::u16string DeviceFiles::ModuleFileName() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::optional<std::u16string> name;
    if (!error) {
        name = DeviceName(executable.filename().string());
    }
    // The fixed name stands in when the link cannot be read or its file name is no valid device
    // name.
    return ProgramFolder() + (name ? *name : u"orvilane");
}

// Only a leading backslash marks a full path; "data\x.txt" becomes "\Program
// Files\Orvilane\data\x.txt". An empty name gives the program folder itself.
std::u16string DeviceFiles::ResolveProgramPath(std::u16string_view name) {
    if (!name.empty() && name[0] == u'\\') {
        return std::u16string(name);
    }
    return ProgramFolder() + std::u16string(name);
}

// Setting an empty path brings back the folder of the executable.
void DeviceFiles::SetProgramHostFolder(const std::filesystem::path& folder) {
    ProgramFolderOverride() = folder;
}

std::filesystem::path DeviceFiles::ProgramHostFolder() {
    if (!ProgramFolderOverride().empty()) {
        return ProgramFolderOverride();
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}

std::optional<std::filesystem::path> DeviceFiles::HostPath(std::u16string_view devicePath) {
    std::vector<std::u16string_view> names;
    if (!Split(devicePath, names)) {
        return std::nullopt;
    }
    std::filesystem::path path;
    std::size_t first = 0;
    // Both names must match, ignoring case, to reach the program's folder. "\Program Files" alone,
    // or with another second name, is looked up in the user's data folder.
    if (names.size() >= 2 && HostNames::EqualsFolded(names[0], u"Program Files") &&
        HostNames::EqualsFolded(names[1], u"Orvilane")) {
        path = ProgramHostFolder();
        first = 2;
    } else if (std::optional<std::filesystem::path> root = UserDataFolder::Path()) {
        path = *root;
    } else {
        return std::nullopt;
    }
    // Once a name matches nothing, nothing below it exists either.
    bool existing = true;
    for (std::size_t i = first; i < names.size(); ++i) {
        // One name without a UTF-8 form refuses the whole path.
        const std::optional<std::string> host = HostNames::ToUtf8(names[i]);
        if (!host) {
            return std::nullopt;
        }
        if (existing) {
            if (std::optional<std::filesystem::path> found =
                    HostNames::FindChild(path, *host, names[i], DecodeHostName)) {
                path = *found;
                continue;
            }
            existing = false;
        }
        // Names that match nothing are still appended, so that Open and CreateFolder can make
        // something new under the given spelling.
        path /= *host;
    }
    return path;
}

std::FILE* DeviceFiles::Open(std::u16string_view devicePath, const char* mode) {
    const std::optional<std::filesystem::path> host = HostPath(devicePath);
    if (!host) {
        errno = EINVAL;
        return nullptr;
    }
    // Reading skips this step, so a plain read does not depend on the data folder being ready.
    if (Writes(mode) && !UserDataFolder::Ensure()) {
        return nullptr;
    }
    int flags = 0;
    if (!OpenFlags(mode, flags)) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = OpenRegular(*host, flags);
    if (fd < 0) {
        return nullptr;
    }
    // fdopen only wraps the descriptor; creating and truncating were done by the open flags. On
    // success fclose closes the descriptor too, on failure it is still ours to close.
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

// Opened without waiting (a FIFO's open waits for its other end, and a signal that came just
// before would wait with it) and checked on the descriptor itself, so that what was checked is
// what is read. O_TRUNC truncates only a regular file, so nothing else is changed by the try.
int DeviceFiles::OpenRegular(const std::filesystem::path& host, int flags, mode_t permissions) {
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor from programs started later. The permissions count only when the flags create a
    // file.
    const int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, permissions);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat fails, info is still all zero, so this is false and the error becomes EINVAL.
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    // O_NONBLOCK was wanted only for the open itself; the caller gets a descriptor without it and
    // with its other status flags kept.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool DeviceFiles::Exists(std::u16string_view devicePath) {
    const std::optional<std::filesystem::path> host = HostPath(devicePath);
    std::error_code error;
    // The overload with an error code gives false on a host error instead of throwing.
    return host && std::filesystem::exists(*host, error);
}

bool DeviceFiles::IsFolder(std::u16string_view devicePath) {
    const std::optional<std::filesystem::path> host = HostPath(devicePath);
    std::error_code error;
    return host && std::filesystem::is_directory(*host, error);
}

bool DeviceFiles::DeleteFile(std::u16string_view devicePath) {
    const std::optional<std::filesystem::path> host = HostPath(devicePath);
    std::error_code error;
    // is_directory follows symbolic links, so a link to a folder is refused as well; a link to a
    // file is removed itself, not its target.
    if (!host || std::filesystem::is_directory(*host, error)) {
        return false;
    }
    return ::unlink(host->c_str()) == 0;
}

bool DeviceFiles::CreateFolder(std::u16string_view devicePath) {
    const std::optional<std::filesystem::path> host = HostPath(devicePath);
    if (!host || !UserDataFolder::Ensure()) {
        return false;
    }
    // Makes only the last folder: the parents must exist, and a name already taken gives false.
    // The process's umask reduces the permissions.
    return ::mkdir(host->c_str(), 0777) == 0;
}

// With wildcards true, ? and * are let through, as in a search pattern; the other refusals stay
// the same.
bool DeviceFiles::IsValidName(std::u16string_view name, bool wildcards) {
    if (name.empty() || name == u"." || name == u"..") {
        return false;
    }
    for (char16_t c : name) {
        if (c < 0x20) {
            return false;
        }
        switch (c) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'|':
        case u'\\':
        case u'/':
            return false;
        case u'?':
        case u'*':
            if (!wildcards) {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// No value for bytes that do not decode or for names a device path could not hold, such as "a:b".
std::optional<std::u16string> DeviceFiles::DeviceName(std::string_view hostName) {
    std::optional<std::u16string> name = HostNames::FromUtf8(hostName);
    if (!name || !IsValidName(*name, false)) {
        return std::nullopt;
    }
    return name;
}
