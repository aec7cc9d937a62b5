// Where the user's data lives: the one environment variable that moves it, then the XDG rules;
// made when missing, or the reason it cannot be.
#include "platform/UserDataFolder.h"

#include "tests/support/EnvironmentValue.h"
#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace {

TEST(UserDataFolder, FollowsTheVariableThenXdgThenHome) {
    const struct {
        const char* why;
        const char* moved;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"the variable moves everything", "/scratch/orv", "/xdg", "/home/u", "/scratch/orv"},
        {"an empty variable counts as unset", "", "/xdg", "/home/u", "/xdg/orvilane"},
        {"XDG data home", nullptr, "/xdg", "/home/u", "/xdg/orvilane"},
        {"a relative XDG data home is ignored", nullptr, "rel", "/home/u",
         "/home/u/.local/share/orvilane"},
        {"home", nullptr, nullptr, "/home/u", "/home/u/.local/share/orvilane"},
    };
    for (const auto& c : cases) {
        EnvironmentValue moved(UserDataFolder::kVariable, c.moved);
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentValue home("HOME", c.home);
        EXPECT_EQ(UserDataFolder::Path(), std::filesystem::path(c.expected)) << c.why;
    }
}

} // namespace

// A data folder that cannot be made says why; one that can is made private to the user.
TEST(UserDataFolder, EnsureMakesTheFolderOrTellsWhyNot) {
    ScratchFolders folders;
    const std::filesystem::path scratch = folders.Data();
    ScratchFolders::Write(scratch / "file", "in the way");
    std::filesystem::create_directory(scratch / "locked");
    std::filesystem::permissions(scratch / "locked", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    const struct {
        const char* why;
        const char* folder;
        int error; // 0: made
    } cases[] = {
        {"a file in its place", "file", ENOTDIR},
        {"a file in a parent's place", "file/data", ENOTDIR},
        {"a parent that may not be written", "locked/data", EACCES},
        {"missing with its parents", "new/data", 0},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = scratch / c.folder;
        EnvironmentValue moved(UserDataFolder::kVariable, folder.c_str());
        errno = 0;
        std::optional<std::filesystem::path> made;
        {
            PermissionsHonoured honoured;
            made = UserDataFolder::Ensure();
        }
        if (c.error != 0) {
            EXPECT_EQ(made, std::nullopt) << c.why;
            EXPECT_EQ(errno, c.error) << c.why;
            continue;
        }
        EXPECT_EQ(made, folder) << c.why;
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << c.why;
    }
    EXPECT_EQ(std::filesystem::status(scratch / "file").type(),
              std::filesystem::file_type::regular);
}

namespace {

// Makes this process's user one that the user database does not know, in a user namespace of
// its own or, where none may be made, by setuid (as root); false where neither can be.
bool BecomeAnUnknownUser() {
    constexpr uid_t kUnknown = 54321;
    const uid_t outside = ::geteuid();
    if (::unshare(CLONE_NEWUSER) == 0) {
        const std::string map = std::to_string(kUnknown) + " " + std::to_string(outside) + " 1\n";
        const int fd = ::open("/proc/self/uid_map", O_WRONLY | O_CLOEXEC);
        const bool mapped =
            fd >= 0 && ::write(fd, map.data(), map.size()) == static_cast<ssize_t>(map.size());
        if (fd >= 0) {
            ::close(fd);
        }
        if (!mapped) {
            return false;
        }
    } else if (::setuid(kUnknown) != 0) {
        return false;
    }
    return ::getpwuid(::getuid()) == nullptr;
}

} // namespace

// No variable, no XDG data home, no HOME, and a user without an entry: no folder, and errno
// says so whatever it held before.
TEST(UserDataFolder, EnsureWithoutAHomeFolderTellsThereIsNone) {
    constexpr int kCannot = 255, kMade = 254;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!BecomeAnUnknownUser()) {
            ::_exit(kCannot);
        }
        for (const char* name : {UserDataFolder::kVariable, "XDG_DATA_HOME", "HOME"}) {
            ::unsetenv(name);
        }
        errno = EACCES;
        ::_exit(UserDataFolder::Ensure() ? kMade : errno);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int answer = WEXITSTATUS(status);
    if (answer == kCannot) {
        GTEST_SKIP() << "no process here may become a user the user database does not know";
    }
    EXPECT_EQ(answer, ENOENT) << "errno, or " << kMade << " where a folder was made";
}
