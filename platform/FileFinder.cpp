// The folder listing behind find-first and find-next.
#include "platform/FileFinder.h"

#include "platform/DeviceFiles.h"
#include "platform/HostNames.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Runs a wildcard search over a snapshot: First reads the folder, keeps the matching entries in
// m_matches, sorts them and hands out the first one through Next. Next only advances m_next along
// that list, so files made or deleted later do not change a running search. Close empties the list
// and rewinds the index, which is also how First begins.
bool FoldedLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return HostNames::Fold(x) < HostNames::Fold(y); });
}

} // namespace

bool FileFinder::First(std::u16string_view pattern, FindData& found) {
    Close();
    // For "\Save\*.dat" the folder is "\Save\" and the name "*.dat"; a pattern with no separator
    // searches the root.
    const std::size_t cut = pattern.find_last_of(u"\\/");
    const std::u16string_view folder =
        cut == std::u16string_view::npos ? u"\\" : pattern.substr(0, cut + 1);
    const std::u16string_view names =
        cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
    if (!DeviceFiles::IsValidName(names, true)) {
        return false;
    }
    const std::optional<std::filesystem::path> host = DeviceFiles::HostPath(folder);
    if (!host) {
        return false;
    }
    std::error_code error;
    // An error opening the folder ends the loop at once, so a missing folder reaches Next with no
    // matches.
    for (std::filesystem::directory_iterator it(*host, error), end; !error && it != end;
         it.increment(error)) {
        std::optional<std::u16string> name =
            DeviceFiles::DeviceName(it->path().filename().string());
        if (!name || !HostNames::Matches(names, *name)) {
            continue;
        }
        struct stat info {};
        if (::stat(it->path().c_str(), &info) != 0) {
            continue; // a dangling link
        }
        FindData entry;
        entry.name = std::move(*name);
        if (S_ISDIR(info.st_mode)) {
            entry.attributes = FindData::kDirectory;
        } else {
            entry.attributes = FindData::kNormal;
            entry.size = static_cast<std::uint64_t>(info.st_size);
        }
        if ((info.st_mode & S_IWUSR) == 0) {
            entry.attributes |= FindData::kReadOnly;
        }
        m_matches.push_back(std::move(entry));
    }
    // The host can hold names that differ only in case; these fall back to code unit order, "A"
    // before "a", so their order never depends on the disk's.
    std::sort(m_matches.begin(), m_matches.end(), [](const FindData& a, const FindData& b) {
        if (FoldedLess(a.name, b.name)) {
            return true;
        }
        return !FoldedLess(b.name, a.name) && a.name < b.name;
    });
    return Next(found);
}

bool FileFinder::Next(FindData& found) {
    if (m_next >= m_matches.size()) {
        return false;
    }
    found = m_matches[m_next++];
    return true;
}

void FileFinder::Close() {
    m_matches.clear();
    m_next = 0;
}
