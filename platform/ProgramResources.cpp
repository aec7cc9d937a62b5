// The installed resource lookup.
#include "platform/ProgramResources.h"

namespace {
ProgramResources::Lookup g_lookup = nullptr;
} // namespace

void ProgramResources::Install(Lookup lookup) {
    g_lookup = lookup;
}

std::span<const std::uint8_t> ProgramResources::Find(int id) {
    // Until Install has run, an id finds an empty span, the same answer as for an absent resource.
    return g_lookup ? g_lookup(id) : std::span<const std::uint8_t>{};
}
