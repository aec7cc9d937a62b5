// A scratch user data folder and program folder for one test. While the object lives,
// ORVILANE_DATA_DIR names the first and the program's folder is the second; both are removed,
// and the previous settings restored, when it goes.
#pragma once

#include "platform/DeviceFiles.h"
#include "platform/UserDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class ScratchFolders {
public:
    ScratchFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        m_root = pattern;
        m_data = m_root / "data";
        m_program = m_root / "program";
        std::filesystem::create_directories(m_data);
        std::filesystem::create_directories(m_program);
        if (const char* previous = std::getenv(UserDataFolder::kVariable)) {
            m_previousData = previous;
        }
        ::setenv(UserDataFolder::kVariable, m_data.c_str(), 1);
        m_previousProgram = DeviceFiles::ProgramHostFolder();
        DeviceFiles::SetProgramHostFolder(m_program);
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;
    ~ScratchFolders() {
        DeviceFiles::SetProgramHostFolder(m_previousProgram);
        if (m_previousData) {
            ::setenv(UserDataFolder::kVariable, m_previousData->c_str(), 1);
        } else {
            ::unsetenv(UserDataFolder::kVariable);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // The host folders behind the device root "\" and the program's folder.
    const std::filesystem::path& Data() const { return m_data; }
    const std::filesystem::path& Program() const { return m_program; }

    // Writes bytes to a host file, making its folders.
    static void Write(const std::filesystem::path& path, std::string_view bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

    // A host file's bytes; empty for one that cannot be read.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_data;
    std::filesystem::path m_program;
    std::optional<std::string> m_previousData;
    std::filesystem::path m_previousProgram;
};
