// The program's own resources by id (sound effects, the window icon), embedded in the
// executable. The program installs the lookup of its embedded data once, before anything loads;
// tests install one of their own. Without a lookup every id is absent.
#pragma once

#include <cstdint>
#include <span>

class ProgramResources {
public:
    // Answers the resource's bytes, empty when absent. The bytes must stay valid for the rest of
    // the run (embedded data does).
    using Lookup = std::span<const std::uint8_t> (*)(int id);

    static void Install(Lookup lookup);
    static std::span<const std::uint8_t> Find(int id);
};
