// A regular file that another thread keeps appending to while the object lives, as a download or
// a log would grow: a reader handed it must end after a bounded read. The file holds the head
// when the object is made; the thread then appends blocks of the fill byte as fast as it can, up
// to the limit, so that a reader that follows the file ends at last instead of filling the disk.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

class GrowingFile {
public:
    GrowingFile(const std::filesystem::path& path, std::string_view head, char fill,
                std::size_t limit = 64u << 20)
        : m_fill(fill), m_limit(limit) {
        m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
        if (m_file < 0 ||
            ::write(m_file, head.data(), head.size()) != static_cast<ssize_t>(head.size())) {
            throw std::runtime_error("cannot write " + path.string());
        }
        m_thread = std::thread([this] { Append(); });
    }
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;
    ~GrowingFile() {
        m_stop = true;
        m_thread.join();
        ::close(m_file);
    }

private:
    void Append() {
        const std::string block(64 * 1024, m_fill);
        for (std::size_t written = 0; !m_stop && written < m_limit; written += block.size()) {
            if (::write(m_file, block.data(), block.size()) < 0) {
                return;
            }
        }
    }

    char m_fill;
    std::size_t m_limit;
    int m_file = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
