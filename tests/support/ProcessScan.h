// ProcessScan: what /proc tells of other processes, for the tests that check nothing of a
// program is left running: its children, and the live members of a process group.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace process_scan {

struct Entry {
    pid_t pid = 0;
    char state = '?';
    pid_t parent = 0;
    pid_t group = 0;
};

// Every process that /proc lists now.
inline std::vector<Entry> All() {
    std::vector<Entry> entries;
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = item.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // One line; a process that ends meanwhile reads as empty (the stream's own read would
        // throw at its error).
        std::ifstream in(item.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // The name in parentheses may hold spaces; the fields after it do not.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        Entry entry;
        entry.pid = std::atoi(name.c_str());
        char* rest = stat.data() + close + 2;
        entry.state = *rest;
        entry.parent = static_cast<pid_t>(std::strtol(rest + 2, &rest, 10));
        entry.group = static_cast<pid_t>(std::strtol(rest, &rest, 10));
        entries.push_back(entry);
    }
    return entries;
}

inline std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const Entry& entry : All()) {
        if (entry.parent == parent && entry.state != 'Z') {
            children.push_back(entry.pid);
        }
    }
    return children;
}

// Its members that are not zombies.
inline int LiveInGroup(pid_t group) {
    int live = 0;
    for (const Entry& entry : All()) {
        live += entry.group == group && entry.state != 'Z' ? 1 : 0;
    }
    return live;
}

// Whether what is asked comes true within a few seconds.
inline bool WithinSeconds(const std::function<bool()>& comes) {
    for (int turn = 0; turn < 250; ++turn) {
        if (comes()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Whether every process of the group is gone within a few seconds (the ones a killed leader
// left are reaped by another, which may take a moment).
inline bool GroupGoes(pid_t group) {
    return WithinSeconds([group] { return LiveInGroup(group) == 0; });
}

} // namespace process_scan
