// HeldFolder: a folder of a test mounted as a FUSE file system whose calls can be held, as a slow
// or hung network home folder holds them. While the object lives, the held_folder program
// (tests/support/HeldFolder.cpp) serves the mount point, passing every call through to a backing
// folder of its own; Hold makes the calls named sleep first, and Held tells which holds began,
// on which paths. The kernel answers nothing from caches, so each stat, lookup, read and write
// of any process reaches it; flocks are kept by the kernel, as on a local disk. A file removed
// while open is renamed to a hidden one until its last close, as on NFS: a "rename" call.
//
// It goes, unmounted lazily and its program ended (killed after a short wait), even while
// another process is blocked in a held call on the mount: that call then fails. Declared after
// the ScratchFolders whose folder it mounts, it goes first.
#pragma once

#include "tests/support/ChildProcess.h"

#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class HeldFolder {
public:
    // Whether a held folder can be mounted here: the program was built, this process may mount
    // (it runs as root or may use /dev/fuse) and a trial mount came up. Tried once.
    static bool Available() { return WhyUnavailable().empty(); }
    // Why not, where it is not; empty where it is.
    static const std::string& WhyUnavailable() {
        static const std::string why = TrialMount();
        return why;
    }

    // mountPoint: an existing empty folder. Throws where the mount does not come up. The program
    // ends with the thread that makes the object, should the test program die first.
    explicit HeldFolder(const std::filesystem::path& mountPoint)
        : m_mountPoint(std::filesystem::absolute(mountPoint)), m_root(TemporaryFolder()),
          m_backing(m_root / "backing"), m_control(m_root / "control") {
        if (kProgram.empty()) {
            std::filesystem::remove_all(m_root);
            throw std::runtime_error(kNotBuilt);
        }
        std::filesystem::create_directory(m_backing);
        m_daemon.emplace(std::vector<std::string>{std::string(kProgram), m_backing.string(),
                                                  m_mountPoint.string(), m_control.string()});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(m_mounted = IsMounted(m_mountPoint))) {
            if (m_daemon->HasEnded() || std::chrono::steady_clock::now() >= deadline) {
                const std::string log = End();
                throw std::runtime_error("held_folder did not mount " + m_mountPoint.string() +
                                         ": " + log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() {
        if (const std::string log = End(); !log.empty()) {
            std::fprintf(stderr, "held_folder: %s\n", log.c_str());
        }
    }

    // From the next call on, each call named (by the file system's names, as getattr, write,
    // rename or flush, separated by spaces or newlines; "all" for every call) first sleeps for
    // that long, until Release. Paths among them ("/locks", from the mount point) hold only calls
    // on paths that begin so, and "once" only the first call to come.
    void Hold(std::chrono::milliseconds hold, std::string_view calls) {
        // Written whole beside it, then put in its place, so that no call reads half of it.
        const std::filesystem::path next = m_control.string() + ".next";
        std::ofstream(next) << hold.count() << ' ' << calls << '\n';
        std::filesystem::rename(next, m_control);
    }
    // Holds no more calls; those held already sleep on, until the end of the object at most.
    void Release() {
        std::error_code ignored;
        std::filesystem::remove(m_control, ignored);
    }

    // The holds begun so far, oldest first, each as "<call> <path>" with the path from the mount
    // point ("getattr /notes/a").
    std::vector<std::string> Held() const {
        std::ifstream log(m_control.string() + ".held");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    bool HoldBegan(std::string_view call) const {
        for (const std::string& line : Held()) {
            if (line.substr(0, line.find(' ')) == call) {
                return true;
            }
        }
        return false;
    }
    bool WaitForHold(std::string_view call, std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!HoldBegan(call)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The folder the mount passes its calls to, to look at its files past the holds.
    const std::filesystem::path& Backing() const { return m_backing; }

    // A new folder in the temporary folder, for a mount point or what goes beside one.
    static std::filesystem::path TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-held-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a folder for the held folder");
        }
        return pattern;
    }

private:
#ifdef ORV_HELD_FOLDER
    static constexpr std::string_view kProgram = ORV_HELD_FOLDER;
#else
    static constexpr std::string_view kProgram{};
#endif
    static constexpr const char* kNotBuilt = "held_folder was not built: pkg-config found no fuse3";
    static constexpr long kFuseSuperMagic = 0x65735546;

    static bool IsMounted(const std::filesystem::path& folder) {
        struct statfs status {};
        return ::statfs(folder.c_str(), &status) == 0 && status.f_type == kFuseSuperMagic;
    }

    static std::string TrialMount() {
        if (kProgram.empty()) {
            return kNotBuilt;
        }
        if (::geteuid() != 0 && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            return "not root, and /dev/fuse may not be opened";
        }
        const std::filesystem::path folder = TemporaryFolder();
        std::string why;
        try {
            const HeldFolder trial(folder);
        } catch (const std::exception& failure) {
            why = failure.what();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return why;
    }

    // Unmounts and ends the program, then removes the folders; what the program wrote where it
    // did not end as asked.
    std::string End() {
        Release();
        // Lazily, first: the mount is gone from its path at once, and no call that comes later
        // can be held; those held already are failed as the program ends.
        if (m_mounted) {
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        }
        if (!m_daemon->HasEnded()) {
            m_daemon->Signal(SIGTERM);
        }
        const int code = m_daemon->Wait(std::chrono::seconds(2));
        // A program that ended before its mount was seen leaves the mount dead.
        struct statfs status {};
        if (::statfs(m_mountPoint.c_str(), &status) != 0 && errno == ENOTCONN) {
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        }
        // It ends by the unmount (0), by its own handler of the signal (fuse's 8), or by the
        // signal itself where that comes as it ends already.
        std::string log;
        if (code == ChildProcess::kNeverEnded) {
            log = "killed, not ended by SIGTERM: ";
        } else if (code != 0 && code != 8 && code != 128 + SIGTERM) {
            log = "ended with " + std::to_string(code) + ": ";
        }
        if (!log.empty()) {
            log += m_daemon->RestOfOutput() + m_daemon->Errors();
        }
        m_daemon.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        return log;
    }

    std::filesystem::path m_mountPoint;
    std::filesystem::path m_root;
    std::filesystem::path m_backing;
    std::filesystem::path m_control;
    std::optional<ChildProcess> m_daemon;
    bool m_mounted = false;
};
