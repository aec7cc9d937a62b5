// The registry as folders and value files; see RegistryKey.h for the layout.
#include "platform/RegistryKey.h"

#include "platform/HostNames.h"
#include "platform/StepHook.h"
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr char kMagic[4] = {'O', 'r', 'v', 'R'};
// Four bytes of magic, then the type and the data length as 32-bit numbers, lowest byte first. The
// data follow at once.
constexpr std::size_t kHeaderSize = 12;
// Keeps values apart from subkeys, which are folders whose names carry no suffix.
constexpr std::string_view kValueSuffix = ".val";
constexpr std::string_view kTemporaryPrefix = ".tmp-";
// mkostemp's letters after the prefix.
constexpr std::size_t kTemporaryLetters = 6;
// Kept-aside names tried before giving up.
constexpr int kAsideNames = 999;

// The test's seam into each step that reaches the disk.
using Seam = StepHook<RegistryKey::Step>;

// Which file it is (device and inode) together with its size and modification time. Renaming a
// file changes none of these, and neither does adding a hard link, which the write paths below
// depend on.
RegistryKey::Stamp StampOf(const struct stat& status) {
    RegistryKey::Stamp stamp;
    stamp.present = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

// The stamp of what stands at path (what a link there leads to, or the link itself when it
// leads nowhere); false with errno set when the host cannot tell.
bool CurrentStamp(const std::filesystem::path& path, RegistryKey::Stamp& stamp) {
    struct stat status {};
    // stat follows a link; lstat runs only when that fails and so still finds a link that leads
    // nowhere. If both fail, errno is that of lstat.
    if (::stat(path.c_str(), &status) == 0 || ::lstat(path.c_str(), &status) == 0) {
        stamp = StampOf(status);
        return true;
    }
    // Absence is a proper answer and not an error: the default stamp goes back with true, so a
    // caller can expect a value not to exist yet.
    stamp = {};
    return errno == ENOENT || errno == ENOTDIR;
}

const char* RootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users:
        return "HKEY_USERS";
    }
    // Reached only by a number outside the enumeration, which is taken as the local machine root.
    return "HKEY_LOCAL_MACHINE";
}

// Nullopt for a name that is too long or not UTF-16.
std::optional<std::string> Encode(std::u16string_view name) {
    if (name.size() > RegistryKey::kMaxNameLength) {
        return std::nullopt;
    }
    return HostNames::Escape(name);
}

// Nullopt for whatever lacks the suffix, so subkey folders and temporary files are never taken for
// values.
std::optional<std::u16string> DecodeValueName(std::string_view host) {
    if (!host.ends_with(kValueSuffix)) {
        return std::nullopt;
    }
    return HostNames::Unescape(host.substr(0, host.size() - kValueSuffix.size()));
}

// 0 when the folder's entries can be listed (or it is not there, so it holds none), else the
// host's error number: an entry of any name may then be there unseen.
int SearchError(const std::filesystem::path& folder) {
    // Opening the folder for listing is the test; the entries themselves are not read.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (!error || error == std::errc::no_such_file_or_directory ||
        error == std::errc::not_a_directory) {
        return 0;
    }
    // The result must not be 0 here, as callers take that for a search that worked.
    return error.value() != 0 ? error.value() : EIO;
}

// The entry of folder for the device name; nullopt with searchError set when the folder could
// not be searched, and with it 0 when there is no such entry.
std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& folder,
                                               const std::string& exactHost,
                                               std::u16string_view name, HostNames::Decoder decode,
                                               int& searchError) {
    std::optional<std::filesystem::path> found =
        HostNames::FindChild(folder, exactHost, name, decode);
    // A lookup that finds nothing may mean no entry or an unreadable folder, so the folder is
    // examined only then. Without this, a value hidden by a permission error would pass for absent
    // and could be written over.
    searchError = found ? 0 : SearchError(folder);
    return found;
}

std::optional<std::filesystem::path> FindValue(const std::filesystem::path& folder,
                                               std::u16string_view name, int& searchError) {
    searchError = 0;
    const std::optional<std::string> encoded = Encode(name);
    // A name that cannot be encoded looks the same as an absent one, nullopt with searchError 0.
    // Query and Set therefore call Encode themselves, to answer Failed and not NotFound.
    if (!encoded) {
        return std::nullopt;
    }
    return FindEntry(folder, *encoded + std::string(kValueSuffix), name, DecodeValueName,
                     searchError);
}

// Reads or writes (move is ::read or ::write) all count bytes, over interruptions and short
// transfers; false when the file ends or fails first.
template <typename Move, typename Byte>
bool MoveAll(Move move, int file, Byte* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t moved = move(file, bytes, count);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes moved is the end of the file on a read. It counts as failure on a write too,
        // so the loop cannot spin without progress; errno is not set in that case.
        if (moved <= 0) {
            return false;
        }
        bytes += moved;
        count -= static_cast<std::size_t>(moved);
    }
    return true;
}

// A value's file opened for reading only when it is a regular file: the open never waits (a
// FIFO would wait for a writer) and never takes a terminal.
class FileHandle {
public:
    explicit FileHandle(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        struct stat status {};
        // fstat asks about the open file, so stamp and size belong to the very bytes that ReadAll
        // hands over, even if the path is replaced meanwhile.
        if (m_fd >= 0 && ::fstat(m_fd, &status) == 0) {
            m_stamp = StampOf(status);
        } else {
            // A file that cannot be opened still gets a stamp by its path, so the caller can later
            // tell whether it has changed.
            CurrentStamp(path, m_stamp);
        }
        m_regular = m_fd >= 0 && m_stamp.present && S_ISREG(status.st_mode);
        m_size = m_regular ? static_cast<std::uintmax_t>(status.st_size) : 0;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool IsRegular() const { return m_regular; }
    std::uintmax_t Size() const { return m_size; }
    const RegistryKey::Stamp& Stamp() const { return m_stamp; }
    // False when the file ends or fails before count bytes.
    bool ReadAll(std::uint8_t* bytes, std::size_t count) const {
        // Reading goes on from where the last call stopped: Query takes the header first and then
        // the data, and the calls must keep that order.
        return MoveAll(::read, m_fd, bytes, count);
    }

private:
    // Negative when the open failed; the destructor then has nothing to close.
    int m_fd;
    bool m_regular = false;
    std::uintmax_t m_size = 0;
    RegistryKey::Stamp m_stamp;
};

// Renames from to a path that must not exist yet; false with errno EEXIST when it does.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS say that the flag or the call is not supported. Other errors, EEXIST among
    // them, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Written by shifts, so the file is the same on any byte order: 0x0102 becomes 02 01 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
}

// A value's whole file.
std::vector<std::uint8_t> ValueFile(std::uint32_t type, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes(kMagic, kMagic + 4);
    Put32(bytes, type);
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::uint32_t Get32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool WriteAll(int file, const std::uint8_t* bytes, std::size_t count) {
    return MoveAll(::write, file, bytes, count);
}

// Flushes an open file to the disk as one step of a write; 0, or -1 with errno.
int Flush(RegistryKey::Step step, int file) {
    return Seam::Run(step, [file] { return ::fsync(file); });
}

// Makes a rename or link itself durable; a failure here leaves a complete value either way.
void FlushFolder(const std::filesystem::path& folder) {
    // A folder that cannot be opened is passed over in silence, since the rename has already taken
    // place.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        Flush(RegistryKey::Step::FlushFolder, handle);
        ::close(handle);
    }
}

// mkostemp's template for a temporary file in folder: a name that holds a '.', which no
// encoded name has, so lookups never see it.
std::string TemporaryTemplate(const std::filesystem::path& folder) {
    // The file is made in the same folder as its final name, because a rename cannot cross file
    // systems.
    return (folder / (std::string(kTemporaryPrefix) + std::string(kTemporaryLetters, 'X')))
        .string();
}

// Copies a regular file byte for byte to a name that must not exist yet; 0, or -1 with errno.
int CopyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        return -1;
    }
    std::string temporary = TemporaryTemplate(to.parent_path());
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        // Closing may change errno, so the first error is set aside and put back for the caller.
        const int error = errno;
        ::close(in);
        errno = error;
        return -1;
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A read of 0 is the end of the file and the only way out of the loop that counts as
            // success.
            copied = got == 0;
            break;
        }
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            copied = false;
            break;
        }
    }
    // Flush, then close, then rename: the final name appears only once the whole copy is on the
    // disk. A failure at any of these steps leaves only the temporary file, which is removed
    // below.
    copied = copied && Flush(RegistryKey::Step::FlushCopy, out) == 0;
    int error = errno;
    // A failed close can report a late write error and so spoils the copy, but it must not hide an
    // error that came earlier.
    if (::close(out) != 0 && copied) {
        copied = false;
        error = errno;
    }
    ::close(in);
    if (copied) {
        if (RenameWithoutReplacing(temporary, to)) {
            return 0;
        }
        error = errno;
    }
    ::unlink(temporary.c_str());
    errno = error;
    return -1;
}

// Keeps file under kept, a name that must not exist yet: as a second link to it where the file
// system makes one, else as a copy of a regular file, else (a folder) by moving it there.
int KeepUnder(const std::filesystem::path& file, const struct stat& original,
              const std::filesystem::path& kept, bool& moved) {
    moved = false;
    // A second link leaves the value readable under its own name throughout, which is why it is
    // tried first.
    const auto link = [&] { return ::link(file.c_str(), kept.c_str()); };
    if (Seam::Run(RegistryKey::Step::Link, link) == 0) {
        return 0;
    }
    // The name is taken, and a copy or a move could not use it either. KeepCopy sees EEXIST and
    // tries the next name.
    if (errno == EEXIST) {
        return -1;
    }
    if (S_ISREG(original.st_mode)) {
        return CopyWithoutReplacing(file, kept);
    }
    if (!RenameWithoutReplacing(file, kept)) {
        return -1;
    }
    // Tells the caller that the value's own name is now free, so that it writes there without
    // replacing and knows to move the file back on failure.
    moved = true;
    return 0;
}

} // namespace

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : m_open(other.m_open), m_access(other.m_access), m_folder(std::move(other.m_folder)) {
    // Closing the source leaves one open key; it also clears the path, whose state after a move is
    // otherwise unspecified.
    other.Close();
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    // Without this test, moving a key onto itself would end in Close and lose the folder.
    if (this != &other) {
        m_open = other.m_open;
        m_access = other.m_access;
        m_folder = std::move(other.m_folder);
        other.Close();
    }
    return *this;
}

// Walks the path one name at a time from the root's folder, and with create makes what is missing.
// folder is changed along the way and means a key only when the result is Ok.
RegistryKey::Result RegistryKey::Resolve(RegistryRoot root, std::u16string_view path, bool create,
                                         std::filesystem::path& folder) {
    m_error = 0;
    // Only creating may make the user's data folder; opening a key leaves the disk as it was.
    const std::optional<std::filesystem::path> data =
        create ? UserDataFolder::Ensure() : UserDataFolder::Path();
    if (!data) {
        m_error = create ? errno : 0;
        return Result::Failed;
    }
    folder = *data / "registry" / RootName(root);
    std::error_code error;
    // A folder that is there but is not one, or that cannot be made.
    const auto unusable = [&](const std::filesystem::path& at) {
        std::error_code ignored;
        // symlink_status sees the entry itself, so a link that leads nowhere counts as something
        // in the way and gives ENOTDIR. Otherwise the last host error is reported, or EIO if there
        // was none.
        const bool other = std::filesystem::exists(std::filesystem::symlink_status(at, ignored)) &&
                           !std::filesystem::is_directory(at, ignored);
        m_error = other ? ENOTDIR : (error.value() != 0 ? error.value() : EIO);
        return Result::Failed;
    };
    // create_directories also returns false when the folders are already there, so the error has
    // to be looked at as well.
    if (create && !std::filesystem::create_directories(folder, error) && error) {
        return unusable(folder);
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        const std::u16string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        const std::optional<std::string> encoded = Encode(name);
        if (!encoded) {
            return Result::Failed;
        }
        int searchError = 0;
        // An existing folder is entered under the name it has on the disk; the encoded name is
        // used only for a folder made here.
        if (std::optional<std::filesystem::path> found =
                FindEntry(folder, *encoded, name, HostNames::Unescape, searchError);
            found && std::filesystem::is_directory(*found, error)) {
            folder = *found;
            continue;
        }
        if (searchError != 0) {
            // The key may be there unseen.
            m_error = searchError;
            return Result::Failed;
        }
        // An entry of that name that is not a folder also ends here when opening. When creating,
        // it makes create_directory fail below.
        if (!create) {
            return Result::NotFound;
        }
        folder /= *encoded;
        // A folder made meanwhile by another process is as good; the error is the making's.
        std::error_code ignored;
        if (!std::filesystem::create_directory(folder, error) &&
            !std::filesystem::is_directory(folder, ignored)) {
            return unusable(folder);
        }
    }
    // Needed for a path without names: the loop then checks nothing, and a root that was never
    // written to has no folder yet.
    if (!std::filesystem::is_directory(folder, error)) {
        return create ? unusable(folder) : Result::NotFound;
    }
    return Result::Ok;
}

RegistryKey::Result RegistryKey::Create(RegistryRoot root, std::u16string_view path,
                                        Access access) {
    // The key is closed first, so a failed Create or Open leaves it closed and not on its former
    // folder. What Resolve left in m_folder is then unused, as the methods test m_open.
    Close();
    const Result result = Resolve(root, path, true, m_folder);
    m_open = result == Result::Ok;
    m_access = access;
    return result;
}

RegistryKey::Result RegistryKey::Open(RegistryRoot root, std::u16string_view path, Access access) {
    Close();
    const Result result = Resolve(root, path, false, m_folder);
    m_open = result == Result::Ok;
    m_access = access;
    return result;
}

// No file stays open between calls; a key is only a path and a flag, so closing has nothing to
// write out and cannot fail.
void RegistryKey::Close() {
    m_open = false;
    m_folder.clear();
}

RegistryKey::Result RegistryKey::Query(std::u16string_view name, std::uint32_t& type,
                                       std::span<std::uint8_t> buffer, std::size_t& size) const {
    Stamp stamp;
    return Query(name, type, buffer, size, stamp);
}

RegistryKey::Result RegistryKey::Query(std::u16string_view name, std::uint32_t& type,
                                       std::span<std::uint8_t> buffer, std::size_t& size,
                                       Stamp& stamp) const {
    size = 0;
    stamp = {};
    m_error = 0;
    if (!m_open) {
        return Result::Failed;
    }
    // Tested apart from the lookup, which would report a name that cannot be encoded as absent.
    if (!Encode(name)) {
        return Result::Failed;
    }
    int searchError = 0;
    const std::optional<std::filesystem::path> file = FindValue(m_folder, name, searchError);
    if (!file) {
        m_error = searchError;
        return searchError != 0 ? Result::Failed : Result::NotFound;
    }
    const FileHandle in(*file);
    // Set before the content is judged, so that a caller refused a damaged value still knows which
    // file it was and can pass the stamp to Set or KeepAsideAndSet.
    stamp = in.Stamp();
    if (!in.IsRegular()) {
        return Result::Failed;
    }
    std::uint8_t header[kHeaderSize];
    if (!in.ReadAll(header, kHeaderSize) || !std::equal(kMagic, kMagic + 4, header)) {
        return Result::Failed;
    }
    const std::uint32_t length = Get32(header + 8);
    // Added in the wider type, as a length near the 32-bit limit plus the header would wrap.
    const std::uintmax_t whole = kHeaderSize + static_cast<std::uintmax_t>(length);
    // A file cut short still hands over what it holds, as long as the length it promised is
    // one the caller takes; a file longer than its value is refused.
    const bool cut = in.Size() < whole;
    // A length of 10 makes a whole file of 22 bytes. If only 18 are there, 6 bytes are handed over
    // with Cut, provided the buffer could have taken all 10. A file of 23 bytes is refused.
    if (in.Size() < kHeaderSize || in.Size() > whole || (cut && length > buffer.size())) {
        return Result::Failed;
    }
    const std::size_t held = static_cast<std::size_t>(in.Size() - kHeaderSize);
    type = Get32(header + 4);
    size = cut ? held : length;
    // Only a whole value gets here too large, since a cut one was refused above. size then holds
    // the length needed, so the caller can ask again with a larger buffer.
    if (size > buffer.size()) {
        return Result::MoreData;
    }
    if (!in.ReadAll(buffer.data(), size)) {
        size = 0;
        return Result::Failed;
    }
    return cut ? Result::Cut : Result::Ok;
}

RegistryKey::Result RegistryKey::Set(std::u16string_view name, std::uint32_t type,
                                     std::span<const std::uint8_t> data, const Stamp* expected,
                                     Stamp* written) {
    if (!m_open) {
        return Result::Failed;
    }
    if (m_access != Access::ReadWrite) {
        return Result::AccessDenied;
    }
    m_error = 0;
    const std::optional<std::string> encoded = Encode(name);
    // Leaves room for the header, so that the whole file's size also fits 32 bits.
    if (!encoded || data.size() > UINT32_MAX - kHeaderSize) {
        return Result::Failed;
    }
    int searchError = 0;
    const std::optional<std::filesystem::path> found = FindValue(m_folder, name, searchError);
    // A failed search stops the write: the value may exist under another spelling on the disk, and
    // a second file for the same name would result.
    if (searchError != 0) {
        m_error = searchError;
        return Result::Failed;
    }
    // An existing value keeps its file name, so one value never gets two files.
    const std::filesystem::path target =
        found.value_or(m_folder / (*encoded + std::string(kValueSuffix)));
    return Put(target, ValueFile(type, data), true, expected, written);
}

// Writes a value in three steps: the complete temporary file, the comparison with expected, then
// the rename. Until the rename the old value is untouched, and each failure before it removes the
// temporary file.
RegistryKey::Result RegistryKey::Put(const std::filesystem::path& target,
                                     const std::vector<std::uint8_t>& bytes, bool replace,
                                     const Stamp* expected, Stamp* written) {
    std::string temporary;
    if (!WriteTemporary(bytes, temporary, written)) {
        return Result::Failed;
    }
    // Last thing before the rename: another writer's file stays.
    Stamp there;
    // A default stamp in expected asks that the target still be absent. errno is saved before
    // unlink can change it.
    if (expected != nullptr && !CurrentStamp(target, there)) {
        m_error = errno;
        ::unlink(temporary.c_str());
        return Result::Failed;
    }
    if (expected != nullptr && there != *expected) {
        ::unlink(temporary.c_str());
        return Result::Changed;
    }
    // rename swaps the file in one step, so a reader finds the old value or the new one and never
    // a part. Without replace, an existing target fails the call with EEXIST.
    if (Seam::Run(Step::Replace, [&] {
            if (replace) {
                return std::rename(temporary.c_str(), target.c_str());
            }
            return RenameWithoutReplacing(temporary, target) ? 0 : -1;
        }) != 0) {
        m_error = errno;
        ::unlink(temporary.c_str());
        return Result::Failed;
    }
    FlushFolder(m_folder);
    return Result::Ok;
}

// Tries the real thing: a file as large as a value of length bytes is written, flushed and removed
// again. This finds a full disk or a folder closed to writing, which permissions alone would not
// show. No value is touched.
RegistryKey::Result RegistryKey::CheckWritable(std::size_t length) {
    m_error = 0;
    if (!m_open) {
        return Result::Failed;
    }
    if (m_access != Access::ReadWrite) {
        return Result::AccessDenied;
    }
    std::string temporary;
    if (!WriteTemporary(std::vector<std::uint8_t>(kHeaderSize + length, 0), temporary)) {
        return Result::Failed;
    }
    ::unlink(temporary.c_str());
    return Result::Ok;
}

bool RegistryKey::WriteTemporary(const std::vector<std::uint8_t>& bytes, std::string& temporary,
                                 Stamp* stamp) {
    // mkostemp replaces the X letters in this string, so afterwards it holds the real name, which
    // the callers need for the rename or the removal.
    temporary = TemporaryTemplate(m_folder);
    int file = -1;
    if (Seam::Run(Step::Create, [&] {
            file = ::mkostemp(temporary.data(), O_CLOEXEC);
            return file < 0 ? -1 : 0;
        }) != 0) {
        m_error = errno;
        return false;
    }
    struct stat status {};
    // The order counts: fstat comes after the last write, so the stamp has the final size and
    // time. The later rename keeps them, and the stamp is then that of the value itself.
    bool written =
        Seam::Run(Step::Write,
                  [&] { return WriteAll(file, bytes.data(), bytes.size()) ? 0 : -1; }) == 0 &&
        Flush(Step::Flush, file) == 0 && ::fstat(file, &status) == 0;
    if (!written) {
        // A write that moved no bytes sets no errno; EIO keeps the error from reading as none.
        m_error = errno != 0 ? errno : EIO;
    }
    // The file is closed whatever the hook answers.
    const int closed = Seam::Run(Step::Close, [] { return 0; });
    // Saved at once, as the real close on the next line may change errno.
    const int closeError = errno;
    // ::close stands first in the condition, so it runs even when the hook reports a failure. An
    // earlier write error is kept and not replaced by that of the close.
    if ((::close(file) != 0 || closed != 0) && written) {
        m_error = closed != 0 ? closeError : errno;
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
    } else if (stamp != nullptr) {
        *stamp = StampOf(status);
    }
    return written;
}

// The checks shared by the methods that change an existing value: the key is open and writable,
// and the value is there. file is set only on Ok.
RegistryKey::Result RegistryKey::FindToChange(std::u16string_view name,
                                              std::filesystem::path& file) {
    m_error = 0;
    if (!m_open) {
        return Result::Failed;
    }
    if (m_access != Access::ReadWrite) {
        return Result::AccessDenied;
    }
    int searchError = 0;
    const std::optional<std::filesystem::path> found = FindValue(m_folder, name, searchError);
    if (!found) {
        m_error = searchError;
        return searchError != 0 ? Result::Failed : Result::NotFound;
    }
    file = *found;
    return Result::Ok;
}

RegistryKey::Result RegistryKey::DeleteValue(std::u16string_view name) {
    std::filesystem::path file;
    const Result found = FindToChange(name, file);
    if (found != Result::Ok) {
        return found;
    }
    // Removes the entry itself; if it is a symbolic link, the file it leads to stays.
    return ::unlink(file.c_str()) == 0 ? Result::Ok : Result::Failed;
}

// Saves the present value under another name and then writes the new one in its place. If the
// writing fails, the saving is undone.
RegistryKey::Result RegistryKey::KeepAsideAndSet(std::u16string_view name,
                                                 std::u16string_view aside, std::uint32_t type,
                                                 std::span<const std::uint8_t> data,
                                                 std::u16string& keptAs, bool& asideMade,
                                                 const Stamp* expected, Stamp* written) {
    keptAs.clear();
    asideMade = false;
    std::filesystem::path file;
    const Result found = FindToChange(name, file);
    if (found != Result::Ok) {
        return found;
    }
    // Checked before anything is kept aside, so that data that could never be written causes no
    // change on the disk.
    if (data.size() > UINT32_MAX - kHeaderSize) {
        return Result::Failed;
    }
    // Taken even when the caller expects nothing in particular: Put compares it again, so a change
    // made while the value is being kept aside is noticed. The hard link made in between does not
    // alter the stamp.
    Stamp there;
    if (!CurrentStamp(file, there)) {
        m_error = errno;
        return Result::Failed;
    }
    if (expected != nullptr && there != *expected) {
        return Result::Changed;
    }
    std::filesystem::path kept;
    std::u16string keptName;
    bool moved = false;
    if (const Result copied = KeepCopy(file, aside, kept, keptName, moved); copied != Result::Ok) {
        return copied;
    }
    // From here on it stays true even if Put fails and the kept file is taken away again; keptAs
    // is filled only on success.
    asideMade = true;
    // A file that had to be moved has left the value's name free; a linked or copied one is
    // replaced only while it is still there.
    const Result put = Put(file, ValueFile(type, data), !moved, moved ? nullptr : &there, written);
    if (put == Result::Ok) {
        keptAs = keptName;
        return Result::Ok;
    }
    const int error = m_error;
    // A moved file goes back only if its old name is still free, so a value written there
    // meanwhile is not replaced. A link or copy is just an extra name and is removed.
    if (moved) {
        RenameWithoutReplacing(kept, file);
    } else {
        ::unlink(kept.c_str());
    }
    FlushFolder(m_folder);
    m_error = error;
    return put;
}

RegistryKey::Result RegistryKey::KeepCopy(const std::filesystem::path& file,
                                          std::u16string_view aside, std::filesystem::path& kept,
                                          std::u16string& keptAs, bool& moved) {
    struct stat original {};
    // The entry itself is examined and not what a link leads to, as its device and inode are
    // compared with those of the candidates below.
    if (::lstat(file.c_str(), &original) != 0) {
        m_error = errno;
        return Result::Failed;
    }
    // The names tried are aside, aside.2, aside.3 and so on up to aside.999.
    for (int k = 1; k <= kAsideNames; ++k) {
        std::u16string candidate(aside);
        if (k > 1) {
            candidate.push_back(u'.');
            for (const char c : std::to_string(k)) {
                candidate.push_back(static_cast<char16_t>(c));
            }
        }
        const std::optional<std::string> encoded = Encode(candidate);
        if (!encoded) {
            return Result::Failed;
        }
        int searchError = 0;
        if (const std::optional<std::filesystem::path> taken =
                FindValue(m_folder, candidate, searchError)) {
            // A start stopped after its link leaves this very file there: it is kept already.
            struct stat status {};
            if (::lstat(taken->c_str(), &status) == 0 && status.st_dev == original.st_dev &&
                status.st_ino == original.st_ino) {
                kept = *taken;
                keptAs = candidate;
                return Result::Ok;
            }
            // Another value has this name, and it must not be overwritten; the next number is
            // tried.
            continue;
        }
        if (searchError != 0) {
            m_error = searchError;
            return Result::Failed;
        }
        kept = m_folder / (*encoded + std::string(kValueSuffix));
        const auto keep = [&] { return KeepUnder(file, original, kept, moved); };
        if (Seam::Run(Step::KeepAside, keep) == 0) {
            FlushFolder(m_folder);
            keptAs = candidate;
            return Result::Ok;
        }
        // EEXIST means that the name was taken between the lookup and the link, so the loop goes
        // on. Other errors would come back for each name and end the search.
        if (errno != EEXIST) {
            m_error = errno;
            return Result::Failed;
        }
    }
    return Result::Failed;
}

// Stored as 16-bit units, lowest byte first, with a zero unit at the end that counts in the
// value's size: "A" becomes 41 00 00 00.
RegistryKey::Result RegistryKey::SetString(std::u16string_view name, std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * text.size() + 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return Set(name, kTypeString, bytes);
}

RegistryKey::Result RegistryKey::QueryString(std::u16string_view name, std::u16string& text,
                                             std::size_t maxBytes) const {
    text.clear();
    // maxBytes limits the stored size, terminator included, so a string of n units needs 2 * n +
    // 2. A longer one returns MoreData and leaves text empty.
    std::vector<std::uint8_t> bytes(maxBytes);
    std::uint32_t type = 0;
    std::size_t size = 0;
    const Result result = Query(name, type, bytes, size);
    // A value cut short is also returned without text, although Query has delivered some bytes; a
    // partial string is not passed on as a whole one.
    if (result != Result::Ok) {
        return result;
    }
    if (type != kTypeString) {
        return Result::Failed;
    }
    // Stops at the first zero unit or at the end of the data, so a missing terminator does no
    // harm. The condition i + 1 < size leaves out a single byte at the end of an odd size.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (c == 0) {
            break;
        }
        text.push_back(c);
    }
    return Result::Ok;
}

RegistryKey::Result RegistryKey::DeleteKey(RegistryRoot root, std::u16string_view path) {
    RegistryKey key;
    const Result result = key.Open(root, path, Access::ReadWrite);
    if (result != Result::Ok) {
        return result;
    }
    // Empty paths and paths of backslashes alone resolve to the root's own folder, which
    // remove_all would empty with all its keys.
    if (path.find_first_not_of(u'\\') == std::u16string_view::npos) {
        return Result::Failed; // never a whole root
    }
    std::error_code error;
    // Takes subkeys and values together. It is not one step: after an error, part of the key may
    // already be gone.
    std::filesystem::remove_all(key.m_folder, error);
    return error ? Result::Failed : Result::Ok;
}

bool RegistryKey::IsTemporaryName(std::string_view name) {
    // The length is exact, 5 characters of prefix and 6 letters, so a longer name that merely
    // begins alike is not taken for a temporary file and removed.
    if (!name.starts_with(kTemporaryPrefix) ||
        name.size() != kTemporaryPrefix.size() + kTemporaryLetters) {
        return false;
    }
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && (c < '0' || c > '9')) {
            return false;
        }
    }
    return true;
}

void RegistryKey::SetStepHook(std::function<int(Step)> hook) {
    Seam::Set(std::move(hook));
}

int RegistryKey::RemoveStaleTemporaries() {
    // Path and not Ensure, so that sweeping does not create the data folder.
    const std::optional<std::filesystem::path> data = UserDataFolder::Path();
    if (!data) {
        return 0;
    }
    int removed = 0;
    std::error_code error;
    // Symbolic links are not followed: only the registry's own folders are swept.
    for (std::filesystem::recursive_directory_iterator it(*data / "registry", error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // is_regular_file follows links, so a link to a regular file would pass without the test
        // for links. A file that cannot be removed is not counted, and the sweep goes on.
        if (IsTemporaryName(name) && it->is_regular_file(ignored) && !it->is_symlink(ignored) &&
            ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
