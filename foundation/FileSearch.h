// FileSearch: the one file finder behind the file list. The list sets the folder (a device path
// ending with a backslash) and the pattern ("*.sdk") before each listing; the two are joined
// with nothing in between.
#pragma once

#include "foundation/String.h"
#include "platform/FileFinder.h"

class FileSearch {
public:
    static FileSearch& Instance();

    FileSearch() = default;
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;
    virtual ~FileSearch() = default;

    void SetFolder(const String& folder) { m_folder.Assign(folder); }
    void SetPattern(const String& pattern) { m_pattern.Assign(pattern); }
    const String& Folder() const { return m_folder; }
    const String& Pattern() const { return m_pattern; }

    // The first entry of folder + pattern that is not a folder; false when there is none.
    bool FindFirst(FileFinder& handle, FindData& record) const;
    // The next entry on the same handle that is not a folder.
    static bool FindNext(FileFinder& handle, FindData& record);

private:
    String m_folder;
    String m_pattern;
};
