// DeviceFiles: files and folders named as the device named them, mapped onto the host.
//
// A device path is UTF-16 with backslashes (forward slashes count as well, as they did on the
// device) and has no current folder: every path starts at the root "\", with or without the
// leading backslash. The program's folder "\Program Files\Orvilane\" maps to the folder of the
// executable, where the build puts the archives; every other path maps into the user's data
// folder (UserDataFolder). Names compare without regard to letter case, as on the device: each
// name is matched against the host entries of its folder, and one that matches none is kept as
// given, so that it can be created.
//
// A device path never leaves the host folder it maps into: "." and ".." are refused, and so are
// the characters the device refused in names (controls, and < > : " | ? * outside a search
// pattern) and paths longer than the device's 260 characters. Host entries whose names the
// device could not have written (not UTF-8, or holding such characters) are invisible.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class DeviceFiles {
public:
    static constexpr std::size_t kMaxPath = 260;

    // The device form of the program's folder, ending with a backslash.
    static std::u16string ProgramFolder();
    // The program's folder followed by the executable's file name.
    static std::u16string ModuleFileName();
    // The game kit's rule: a name that does not begin with a backslash names a file in the
    // program's folder; one that does is kept as it is.
    static std::u16string ResolveProgramPath(std::u16string_view name);

    // Tests point the program's folder elsewhere; an empty path goes back to the executable's
    // folder. Set it before anything reads a file.
    static void SetProgramHostFolder(const std::filesystem::path& folder);
    static std::filesystem::path ProgramHostFolder();

    // Where the device path points on the host; nullopt when the path is refused.
    static std::optional<std::filesystem::path> HostPath(std::u16string_view devicePath);
    // The C runtime's fopen on the mapped path, of a regular file only (a link to one counts);
    // null (with errno set) for a refused path, a folder, a FIFO or a device, refused at once
    // without waiting on them. Opening for writing makes the user's data folder first when it
    // is missing. An 'x' in a "w" or "a" mode opens only a file it creates (EEXIST when the
    // name is taken, by anything); "r" with an 'x' is refused (EINVAL).
    static std::FILE* Open(std::u16string_view devicePath, const char* mode);
    // open(2) of a host path with those flags, as Open does: a descriptor that blocks as usual
    // and is closed on exec, or -1 (with errno set) for anything but a regular file.
    static int OpenRegular(const std::filesystem::path& host, int flags, mode_t permissions = 0666);
    // True for a file or a folder.
    static bool Exists(std::u16string_view devicePath);
    static bool IsFolder(std::u16string_view devicePath);
    // Files only, as on the device; false when nothing was deleted.
    static bool DeleteFile(std::u16string_view devicePath);
    // The parent must exist; false when the folder exists already or cannot be made.
    static bool CreateFolder(std::u16string_view devicePath);

    // One name of a path as the device accepted it; wildcards only when asked for.
    static bool IsValidName(std::u16string_view name, bool wildcards);
    // A host entry name as a device name; nullopt for one the device could not have written.
    static std::optional<std::u16string> DeviceName(std::string_view hostName);
};
