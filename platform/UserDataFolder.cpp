// The user's data folder from the environment, following the XDG base directory rules.
#include "platform/UserDataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

const char* NonEmpty(const char* value) {
    return value && *value ? value : nullptr;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = NonEmpty(std::getenv("HOME"))) {
        return std::filesystem::path(home);
    }
    if (const passwd* entry = getpwuid(getuid()); entry && NonEmpty(entry->pw_dir)) {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> UserDataFolder::Path() {
    if (const char* moved = NonEmpty(std::getenv(kVariable))) {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::absolute(moved, error);
        if (error) {
            return std::nullopt;
        }
        return folder;
    }
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmpty(std::getenv("XDG_DATA_HOME")); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "orvilane";
    }
    if (std::optional<std::filesystem::path> home = HomeFolder()) {
        return *home / ".local" / "share" / "orvilane";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> UserDataFolder::Ensure() {
    std::optional<std::filesystem::path> folder = Path();
    if (!folder) {
        errno = ENOENT;
        return std::nullopt;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(*folder, ignored)) {
        return folder;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (!std::filesystem::is_directory(*folder, ignored)) {
        // What stands in the folder's place, or in a parent's, is no folder.
        errno = !error || error == std::errc::file_exists ? ENOTDIR : error.value();
        return std::nullopt;
    }
    ::chmod(folder->c_str(), 0700);
    return folder;
}
