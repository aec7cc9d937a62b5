// RegistryKey: the device's registry, kept as files in the user's data folder.
//
// A key is a folder: "registry/HKEY_LOCAL_MACHINE/SOFTWARE/Tessandrel/Orvilane" for the key
// path "SOFTWARE\Tessandrel\Orvilane" under HKEY_LOCAL_MACHINE. A value is one file
// "<name>.val" in its key's folder: the bytes "OrvR", its type and its length (32-bit
// little-endian each), then its data. Key and value names are stored with every character but
// letters, digits and " !#$&'()+,-;=@[]^_`{}~" written as %XX of its UTF-8 bytes, and compare
// without regard to letter case, as they did on the device.
//
// A value is replaced atomically: the new file is written beside the old one, flushed to disk
// and renamed over it. A crash or a full disk leaves the old value or the new one, never part of
// either; a write that fails says so and keeps the old value. A write killed midway leaves its
// temporary file (".tmp-" and six letters or digits, a name no value has) behind;
// RemoveStaleTemporaries clears them. A write may be made to depend on the value's file being
// the one read or written last (its stamp): another writer's file is then never replaced.
//
// Only regular files are read as values: anything else under a value's name (a folder, a FIFO,
// a device) is a damaged value, refused at once without waiting on it. A key folder that cannot
// be searched may hold a value unseen: looking a value up there fails rather than finding none,
// so that nothing is written over a value that could not be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

class RegistryKey {
public:
    // The device's value types. A string is UTF-16 little-endian with its terminating NUL.
    static constexpr std::uint32_t kTypeString = 1;
    static constexpr std::uint32_t kTypeBinary = 3;
    static constexpr std::uint32_t kTypeDword = 4;
    static constexpr std::size_t kMaxNameLength = 255;

    enum class Access { Read, ReadWrite };
    enum class Result {
        Ok,
        NotFound,     // no such key or value
        MoreData,     // the value is larger than the buffer offered
        AccessDenied, // a change through a key opened for reading
        Failed,       // a refused name, a damaged value or a failure of the host
        Cut,          // a value whose file ends before the length it gives: the bytes it holds
        Changed,      // the value's file is not the one its stamp names: another writer's
    };

    // One version of a value's file: every write makes a new file, so another device, inode,
    // size or modification time is another version. Not present: no file under the name.
    struct Stamp {
        bool present = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The steps of a write, each of which a test may stop (see SetStepHook), in the order a
    // write takes them: every flush is a step of its own, so that a test sees it made.
    enum class Step {
        KeepAside, // the old file linked or copied to its kept-aside name
        Link,      // the second link to the old file made (where it fails, the file is copied)
        FlushCopy, // the copy flushed to the disk before it takes the kept-aside name
        Create,    // the temporary file made
        Write,     // the new bytes written to it
        Flush,     // the temporary file flushed to the disk
        Close,
        Replace,     // the temporary renamed to the value's name
        FlushFolder, // the key's folder flushed after a rename or link, so that it lasts
    };

    RegistryKey() = default;
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    ~RegistryKey() = default;

    // Opens the key, making it and every missing key above it. Names in the path are separated
    // by backslashes; an empty path is the root itself.
    Result Create(RegistryRoot root, std::u16string_view path, Access access);
    // Opens the key only when it exists.
    Result Open(RegistryRoot root, std::u16string_view path, Access access);
    void Close();
    bool IsOpen() const { return m_open; }

    // The value's type, and its data into buffer; size := the value's length in bytes, also
    // when the buffer is too small (MoreData, nothing copied). An empty name is the key's
    // default value. A file cut short whose promised length fits the buffer answers Cut, with
    // the bytes it does hold in buffer and their number in size.
    Result Query(std::u16string_view name, std::uint32_t& type, std::span<std::uint8_t> buffer,
                 std::size_t& size) const;
    // As Query, also giving the stamp of the file read (not present when there is none). A
    // folder that could not be searched fails with LastError set.
    Result Query(std::u16string_view name, std::uint32_t& type, std::span<std::uint8_t> buffer,
                 std::size_t& size, Stamp& stamp) const;
    // Replaces the value whole. With expected, only while the value's file is still the one it
    // stamps (Changed when not, nothing written); written := the stamp of the new file.
    Result Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data,
               const Stamp* expected = nullptr, Stamp* written = nullptr);
    Result DeleteValue(std::u16string_view name);
    // Sets the value as Set does after keeping its file, whatever it holds and whether or not it
    // can be read, under the first free name of aside, aside.2, aside.3 and so on (never over a
    // value that exists, but reusing a name that holds this very file); keptAs := that name.
    // The old file stays at the value's name until the new one is whole: it is linked (copied
    // where links cannot be made) to the kept name first; only a folder, which can be neither,
    // is moved there, and moved back should the new value fail. Failed with asideMade false
    // when no copy could be kept, true when the new value could not be written: the copy is
    // then removed again and the old file stays as it was. Changed, with nothing kept or
    // written, when the file is not the one expected stamps. NotFound when there is no value.
    Result KeepAsideAndSet(std::u16string_view name, std::u16string_view aside, std::uint32_t type,
                           std::span<const std::uint8_t> data, std::u16string& keptAs,
                           bool& asideMade, const Stamp* expected = nullptr,
                           Stamp* written = nullptr);

    // Whether a value of length bytes could be written in this key now (the folder takes a new
    // file, the disk has room for it), without changing any value: a temporary file of that
    // size is written, flushed and removed.
    Result CheckWritable(std::size_t length);
    // The host's error number behind the last Create, Query, Set, KeepAsideAndSet or
    // CheckWritable that failed; 0 when the failure was not the host's (a refused name, say).
    int LastError() const { return m_error; }

    Result SetString(std::u16string_view name, std::u16string_view text);
    // The text of a string value up to its first NUL, reading at most maxBytes of data (the
    // buffer the caller offers); Failed for a value of another type.
    Result QueryString(std::u16string_view name, std::u16string& text, std::size_t maxBytes) const;

    // Deletes the key with every key and value below it.
    static Result DeleteKey(RegistryRoot root, std::u16string_view path);
    // Removes the temporary files that interrupted writes left in every key. Only while no
    // other process can be writing (the single running instance); the number removed.
    static int RemoveStaleTemporaries();
    // Whether a name is one WriteTemporary makes.
    static bool IsTemporaryName(std::string_view name);

    // For tests: hook runs before each step of every write from now on (null: none). A step
    // whose hook answers an error number fails with it; 0 lets it run.
    static void SetStepHook(std::function<int(Step)> hook);

private:
    Result Resolve(RegistryRoot root, std::u16string_view path, bool create,
                   std::filesystem::path& folder);
    // The file of a value about to be changed; Ok, or why it cannot be.
    Result FindToChange(std::u16string_view name, std::filesystem::path& file);
    // Writes bytes to a new temporary file in the key's folder and flushes it to the disk;
    // false (m_error set, nothing left behind) when any step fails. written := its stamp.
    bool WriteTemporary(const std::vector<std::uint8_t>& bytes, std::string& temporary,
                        Stamp* written = nullptr);
    // Writes bytes as the file target: over what is there when replace is set (and only while
    // it is what expected stamps, when given), else only where nothing is.
    Result Put(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes,
               bool replace, const Stamp* expected, Stamp* written);
    // Keeps file under the first free name of aside (see KeepAsideAndSet); moved := it had to
    // be moved there, leaving no file at its own name.
    Result KeepCopy(const std::filesystem::path& file, std::u16string_view aside,
                    std::filesystem::path& kept, std::u16string& keptAs, bool& moved);

    bool m_open = false;
    Access m_access = Access::Read;
    std::filesystem::path m_folder;
    // Query, though it changes no value, tells why it failed.
    mutable int m_error = 0;
};
