// FileFinder: the device's find-first and find-next over one folder of device paths.
//
// A search pattern is a device path whose last name may hold the wildcards '*' and '?'; it
// matches names without regard to letter case. Folders are found along with files (their
// attributes carry kDirectory) and callers that want files only skip them. The folder is read
// once, by First, and the entries come in name order, letter case aside, so a listing is the
// same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FindData {
    static constexpr std::uint32_t kReadOnly = 0x01;
    static constexpr std::uint32_t kDirectory = 0x10;
    static constexpr std::uint32_t kNormal = 0x80;

    std::u16string name; // the entry's own name, without its folder
    std::uint32_t attributes = 0;
    std::uint64_t size = 0; // bytes; 0 for folders

    bool IsFolder() const { return (attributes & kDirectory) != 0; }
};

class FileFinder {
public:
    // False, with nothing to continue, when the pattern is refused, its folder does not exist
    // or nothing in it matches. Starts a new search on a finder that was searching.
    bool First(std::u16string_view pattern, FindData& found);
    // False once every match has been handed out.
    bool Next(FindData& found);
    void Close();

private:
    std::vector<FindData> m_matches;
    std::size_t m_next = 0;
};
