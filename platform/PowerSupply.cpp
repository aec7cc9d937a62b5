// PowerSupply: each supply is a folder of one-line text files: "type" (Battery, Mains...),
// "scope" (Device for peripherals), "present", "capacity" (0-100) and "status" (Charging,
// Discharging, Full, Not charging).
#include "platform/PowerSupply.h"

#include <algorithm>
#include <fstream>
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

} // namespace

PowerStatus PowerSupply::Read(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        supplies.push_back(entry.path());
    }
    std::sort(supplies.begin(), supplies.end());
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
