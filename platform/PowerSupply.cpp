// PowerSupply: each supply is a folder of one-line text files: "type" (Battery, Mains...),
// "scope" (Device for peripherals), "present", "capacity" (0-100) and "status" (Charging,
// Discharging, Full, Not charging).
#include "platform/PowerSupply.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The file's first line without trailing white space; empty when it cannot be read.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

// 0-100, or -1 for anything else.
int Percent(const std::string& text) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const int value = std::stoi(text);
    return value <= 100 ? value : -1;
}

// The folder's supplies in name order, listed anew once the last list is kListKeptFor old or
// was of another folder: a supply comes or goes rarely, and a read comes on every repaint of the
// battery's label.
std::vector<std::filesystem::path> Supplies(const std::filesystem::path& folder) {
    constexpr auto kListKeptFor = std::chrono::seconds(1);
    // Never destroyed, so that a read during the process's exit still finds it.
    struct List {
        std::mutex mutex;
        std::filesystem::path folder;
        std::chrono::steady_clock::time_point at;
        std::vector<std::filesystem::path> supplies;
    };
    static List* const list = new List;
    const std::lock_guard<std::mutex> lock(list->mutex);
    const auto now = std::chrono::steady_clock::now();
    if (folder != list->folder || now - list->at >= kListKeptFor) {
        list->supplies.clear();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            list->supplies.push_back(entry.path());
        }
        std::sort(list->supplies.begin(), list->supplies.end());
        list->folder = folder;
        list->at = now;
    }
    return list->supplies;
}

} // namespace

PowerStatus PowerSupply::Read(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> supplies = Supplies(folder);
    PowerStatus status;
    for (const std::filesystem::path& supply : supplies) {
        if (FirstLine(supply / "type") != "Battery" || FirstLine(supply / "scope") == "Device" ||
            FirstLine(supply / "present") == "0") {
            continue;
        }
        const int percent = Percent(FirstLine(supply / "capacity"));
        if (percent < 0) {
            continue;
        }
        status.batteryPercent = percent;
        status.charging = FirstLine(supply / "status") == "Charging";
        break;
    }
    return status;
}
