// ReplacementFile: a new version of a file, written in full beside it under a temporary name
// and moved over it in one step. Until Commit succeeds the file named keeps what it held; a
// save that fails at any point leaves it as it was and removes the temporary file.
//
// The path is a device path (DeviceFiles). The new file keeps the old one's permissions; a
// file made new gets the usual ones (0666 less the umask). The temporary file is named
// ".orv-<pid>-<n>.tmp"; a save killed midway leaves it behind, and RemoveStaleTemporaries
// clears such files from a folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Discards what was not committed.
    ~ReplacementFile();

    // Creates the temporary file for devicePath; false when the path is refused, names a folder
    // or a file that may not be written, or its folder is missing or cannot be written.
    bool Open(std::u16string_view devicePath);
    // Where the new contents go; null while nothing is open.
    std::FILE* Stream() const { return m_stream; }
    // Flushes the new contents to the disk and moves them over the file named. False when a
    // write to the stream failed or any step here fails; the file named is then untouched.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

    // Removes the temporary files that interrupted saves left in the device folder (its own
    // files only: no folder below it, no link). Only while no other process can be saving there
    // (the single running instance); the number removed.
    static int RemoveStaleTemporaries(std::u16string_view deviceFolder);

private:
    std::FILE* m_stream = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};
