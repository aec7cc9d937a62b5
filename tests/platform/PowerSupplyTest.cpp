// The host's battery read from a power-supply folder laid out as the kernel's.
#include "platform/PowerSupply.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace {

using Files = std::map<std::string, std::string>;

// One subfolder of the power-supply folder: name becomes the directory and each entry of files a
// file inside it. An empty text stands for a file that is not there, since the test skips writing
// it.
struct Supply {
    std::string name;
    Files files;
};

TEST(PowerSupply, TheFirstSystemBatteryGivesThePercentageAndWhetherItCharges) {
    const Supply mains{"AC", {{"type", "Mains\n"}, {"online", "1\n"}}};
    // Its charge of 12 is perfectly readable, so only the Device scope keeps it from being
    // reported as the host's.
    const Supply mouse{"hid-mouse-battery",
                       {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "12\n"}}};
    auto battery = [](std::string name, std::string capacity, std::string status) {
        return Supply{std::move(name),
                      {{"type", "Battery\n"}, {"capacity", capacity}, {"status", status}}};
    };
    struct Row {
        const char* name;
        std::vector<Supply> supplies;
        int percent;
        bool charging;
    };
    // Percentage and charging must come from the same battery: where BAT0's charge is unreadable,
    // its Charging is dropped too and BAT1's Discharging gives false. Where no battery gives a
    // usable charge, charging is false even though the status file says Charging.
    const Row rows[] = {
        {"no supplies at all", {}, PowerStatus::kUnknownPercent, false},
        {"mains only", {mains}, PowerStatus::kUnknownPercent, false},
        {"a mouse's battery is not the host's",
         {mains, mouse},
         PowerStatus::kUnknownPercent,
         false},
        {"discharging", {mains, battery("BAT0", "57\n", "Discharging\n")}, 57, false},
        {"charging", {battery("BAT0", "100\n", "Charging\n")}, 100, true},
        {"full on mains is not charging", {battery("BAT0", "100\n", "Full\n")}, 100, false},
        {"the first in name order",
         {battery("BAT1", "20\n", "Discharging\n"), battery("BAT0", "80\n", "Charging\n")},
         80,
         true},
        {"an unreadable charge gives way to the next",
         {battery("BAT0", "lots\n", "Charging\n"), battery("BAT1", "33\n", "Discharging\n")},
         33,
         false},
        {"a charge above 100",
         {battery("BAT0", "140\n", "Charging\n")},
         PowerStatus::kUnknownPercent,
         false},
        {"a missing charge",
         {battery("BAT0", "", "Charging\n")},
         PowerStatus::kUnknownPercent,
         false},
    };
    for (const Row& row : rows) {
        ScratchFolders scratch;
        const std::filesystem::path folder = scratch.Data() / "power_supply";
        // Created even when the row has no supplies, so that row reads an empty folder; the
        // missing folder has a test of its own.
        std::filesystem::create_directories(folder);
        for (const Supply& supply : row.supplies) {
            for (const auto& [file, text] : supply.files) {
                if (!text.empty()) {
                    ScratchFolders::Write(folder / supply.name / file, text);
                }
            }
        }
        const PowerStatus status = PowerSupply::Read(folder);
        EXPECT_EQ(row.percent, status.batteryPercent) << row.name;
        EXPECT_EQ(row.charging, status.charging) << row.name;
    }
}

TEST(PowerSupply, AMissingFolderGivesNoPercentage) {
    EXPECT_EQ(PowerStatus::kUnknownPercent,
              PowerSupply::Read("/nonexistent/power_supply").batteryPercent);
}

} // namespace

// The label repaints several times a second: the charge read is what the files say at that
// read, while a supply that comes is seen within a second, and one that goes at once.
TEST(PowerSupply, TheChargeIsReadAfreshAndTheSuppliesWithinASecond) {
    ScratchFolders scratch;
    const std::filesystem::path folder = scratch.Data() / "power_supply";
    ScratchFolders::Write(folder / "AC" / "type", "Mains\n");
    // This read comes before BAT0 exists, so a list of supplies kept from it would lack the
    // battery.
    EXPECT_EQ(PowerStatus::kUnknownPercent, PowerSupply::Read(folder).batteryPercent);
    ScratchFolders::Write(folder / "BAT0" / "type", "Battery\n");
    ScratchFolders::Write(folder / "BAT0" / "capacity", "50\n");
    // A tenth of a second more than the second allowed for a new supply to be noticed; a shorter
    // sleep could still meet the list from the first read.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(50, PowerSupply::Read(folder).batteryPercent) << "a supply that came";
    // No sleep from here on: the new charge must show at the very next read, and so must the
    // status file, which did not exist at the previous one.
    ScratchFolders::Write(folder / "BAT0" / "capacity", "49\n");
    ScratchFolders::Write(folder / "BAT0" / "status", "Charging\n");
    const PowerStatus changed = PowerSupply::Read(folder);
    EXPECT_EQ(49, changed.batteryPercent) << "a charge that changed";
    EXPECT_TRUE(changed.charging);
    // The whole folder goes without a wait, so a remembered supply whose files have vanished must
    // count as no battery.
    std::filesystem::remove_all(folder / "BAT0");
    EXPECT_EQ(PowerStatus::kUnknownPercent, PowerSupply::Read(folder).batteryPercent)
        << "a supply that went";
}
