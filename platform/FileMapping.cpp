// Read-only mappings with mmap; the file descriptor is closed once the view exists.
#include "platform/FileMapping.h"

#include "platform/DeviceFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps the file through a short-lived descriptor; the members are set only once the new view
// exists, so a failed Open leaves the mapping closed.
bool FileMapping::Open(std::u16string_view devicePath) {
    Close();
    const std::optional<std::filesystem::path> host = DeviceFiles::HostPath(devicePath);
    if (!host) {
        return false;
    }
    const int file = DeviceFiles::OpenRegular(*host, O_RDONLY);
    if (file < 0) {
        return false;
    }
    struct stat info {};
    // Stays MAP_FAILED when fstat fails or the file is empty, so one check after the descriptor is
    // closed covers these and a failed mmap.
    void* view = MAP_FAILED;
    if (::fstat(file, &info) == 0 && info.st_size > 0) {
        view = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file,
                      0);
    }
    ::close(file);
    if (view == MAP_FAILED) {
        return false;
    }
    m_data = static_cast<const std::uint8_t*>(view);
    m_size = static_cast<std::size_t>(info.st_size);
    return true;
}

void FileMapping::Close() {
    if (m_data) {
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
    }
    // With this null, a second Close, such as the destructor's, unmaps nothing.
    m_data = nullptr;
    m_size = 0;
}
