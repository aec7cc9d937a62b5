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
#include <functional>
#include <string_view>

class ReplacementFile {
public:
    // The steps that reach the disk, each of which a test may stop (see SetStepHook).
    enum class Step {
        Check,   // the file named, when there is one, looked at for whether it may be written
        Create,  // the temporary file made
        Sync,    // its contents flushed to the disk
        Replace, // the temporary renamed over the file named
    };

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
    // The host's error number behind the last Open or Commit that failed; 0 when the failure
    // was not the host's (a refused name, a folder of that name, a file that may not be written
    // on a file system that may).
    int Error() const { return m_error; }

    // Removes the temporary files that interrupted saves left in the device folder (its own
    // files only: no folder below it, no link). Only while no other process can be saving there
    // (the single running instance); the number removed.
    static int RemoveStaleTemporaries(std::u16string_view deviceFolder);

    // For tests: hook runs before each step of every save from now on (null: none). A step
    // whose hook answers an error number fails with it; 0 lets it run.
    static void SetStepHook(std::function<int(Step)> hook);

private:
    std::FILE* m_stream = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_error = 0;
};
