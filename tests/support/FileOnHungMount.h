// FileOnHungMount: another process with a file open on a mount whose every look at a file's
// status is held for a minute, as a network share whose server is gone holds it: whatever looks
// at that file waits as long. Where no such mount can be made here, there is none (Hung() is
// false, and WhyNot() says why).
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/HeldFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

class FileOnHungMount {
public:
    FileOnHungMount() {
        if (!HeldFolder::Available()) {
            return;
        }
        m_folder = HeldFolder::TemporaryFolder();
        m_mount.emplace(m_folder);
        const std::filesystem::path file = m_folder / "open";
        std::ofstream(file) << "kept open\n";
        m_keeper.emplace(
            std::vector<std::string>{"/bin/sh", "-c", "exec sleep 600 3<\"$0\"", file.string()});
        // Told from the link's text, which the kernel gives without a look at the file.
        const std::filesystem::path fd = "/proc/" + std::to_string(m_keeper->Pid()) + "/fd/3";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code error;
        while (std::filesystem::read_symlink(fd, error) != file) {
            if (m_keeper->HasEnded() || std::chrono::steady_clock::now() >= deadline) {
                throw std::runtime_error("the keeper did not open " + file.string());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_mount->Hold(std::chrono::minutes(1), "getattr");
    }
    FileOnHungMount(const FileOnHungMount&) = delete;
    FileOnHungMount& operator=(const FileOnHungMount&) = delete;
    ~FileOnHungMount() {
        m_keeper.reset();
        m_mount.reset();
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    bool Hung() const { return m_keeper.has_value(); }
    static const std::string& WhyNot() { return HeldFolder::WhyUnavailable(); }
    // Whether anything looked at the file's status since the mount was hung.
    bool Looked() const { return m_mount && m_mount->HoldBegan("getattr"); }

private:
    std::filesystem::path m_folder;
    std::optional<HeldFolder> m_mount;
    std::optional<ChildProcess> m_keeper;
};
