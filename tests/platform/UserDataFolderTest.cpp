// Where the user's data lives: the one environment variable that moves it, then the XDG rules.
#include "platform/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears one environment variable for a scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : m_name(name) {
        if (const char* previous = std::getenv(name)) {
            m_previous = previous;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentValue() {
        if (m_previous) {
            ::setenv(m_name, m_previous->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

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
