// UserDataFolder: the one host folder that holds what the program keeps for its user: the
// registry and everything under the device's root folder "\".
//
// ORVILANE_DATA_DIR names it when set and not empty; otherwise it is "orvilane" in
// $XDG_DATA_HOME (when that is an absolute path) or in ~/.local/share. The environment is read
// afresh on every call, so a test that points ORVILANE_DATA_DIR at a scratch folder moves every
// later access there.
#pragma once

#include <filesystem>
#include <optional>

class UserDataFolder {
public:
    static constexpr const char* kVariable = "ORVILANE_DATA_DIR";

    // Nullopt when no home folder can be found either.
    static std::optional<std::filesystem::path> Path();
    // Path(), made with its parents when missing (private to the user); nullopt when it cannot
    // be, with errno saying why (ENOENT: there is no home folder; ENOTDIR: a file stands in the
    // place of the folder or of one of its parents).
    static std::optional<std::filesystem::path> Ensure();
};
