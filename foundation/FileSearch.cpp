// FileSearch: folder + pattern through the platform's finder, folders skipped.
#include "foundation/FileSearch.h"

#include <string>

// Lists the files that match folder + pattern, passing over folders. FindFirst starts the caller's
// handle and FindNext continues on it, so the search's progress lives in the handle, not here.
FileSearch& FileSearch::Instance() {
    static FileSearch search;
    return search;
}

bool FileSearch::FindFirst(FileFinder& handle, FindData& record) const {
    std::u16string path;
    if (m_folder.Buffer()) {
        path += m_folder.Buffer();
    }
    if (m_pattern.Buffer()) {
        path += m_pattern.Buffer();
    }
    if (!handle.First(path, record)) {
        return false;
    }
    // A folder as first match hands over to FindNext on the same handle.
    return !record.IsFolder() || FindNext(handle, record);
}

bool FileSearch::FindNext(FileFinder& handle, FindData& record) {
    while (handle.Next(record)) {
        if (!record.IsFolder()) {
            return true;
        }
    }
    return false;
}
