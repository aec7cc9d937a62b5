// PowerSupply: the host's battery as the device's power status reports it, read from the
// kernel's power-supply folder (/sys/class/power_supply). The first system battery in name order
// counts; batteries of attached devices (a mouse, a headset) do not. A host without a battery,
// or one whose charge cannot be read, gives no percentage.
#pragma once

#include "platform/System.h"

#include <filesystem>

class PowerSupply {
public:
    static constexpr const char* kFolder = "/sys/class/power_supply";

    // The supplies' files are read afresh on every call; the list of the folder's supplies is
    // kept for up to a second.
    static PowerStatus Read(const std::filesystem::path& folder = kFolder);
};
