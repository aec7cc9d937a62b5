// FilePath: one file named by its folder (a device path ending with a backslash) and its name,
// opened as a C stream on folder + name. The puzzle files and the rows of the file list use it.
//
// The full path is built only when the file is opened or deleted, from the folder and the name
// as they are then.
#pragma once

#include "foundation/String.h"

#include <cstdio>

class FilePath {
public:
    FilePath();
    FilePath(const FilePath&) = delete;
    FilePath& operator=(const FilePath&) = delete;
    // Closes an open stream.
    virtual ~FilePath();

    // Copies both; clears the folder-entry flag.
    void Set(const String& name, const String& folder);
    // Replaces the name's extension, from its first "." on, with the pattern less its first
    // character ("*.sdk" gives ".sdk"); false, changing nothing, when either is empty.
    bool SetExtension(const String& pattern);
    // True when the name is not empty and a file or folder folder + name exists.
    bool Exists() const;
    // Closes an open stream, then opens folder + name for reading ("r"); false for an empty
    // name, a missing file, and anything but a regular file (a folder, a FIFO, a device), which
    // is refused at once, never waited on.
    bool OpenRead();
    // Closes an open stream, then creates or empties folder + name for writing and reading
    // ("w+"); false when it cannot be created.
    bool OpenWrite();
    void Close();
    // Deletes the file folder + name; false when nothing was deleted.
    bool Delete();

    const String& Name() const { return m_name; }
    const String& Folder() const { return m_folder; }
    // Folder + name as of the last open or delete.
    const String& FullPath() const { return m_fullPath; }
    bool IsOpen() const { return m_open; }
    // Null while no stream is open.
    std::FILE* Stream() const { return m_stream; }
    // Set by the file list for its folder rows.
    bool IsFolderEntry() const { return m_folderEntry; }
    void SetFolderEntry(bool folderEntry) { m_folderEntry = folderEntry; }

private:
    void BuildFullPath();
    bool OpenFullPath(const char* mode);

    bool m_open = false;
    bool m_folderEntry = false;
    std::FILE* m_stream = nullptr;
    String m_name;
    String m_folder;
    String m_fullPath;
};
