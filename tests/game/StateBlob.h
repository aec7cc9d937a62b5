// The saved game state's bytes written as the game's value directly, as another copy of the
// game, an older release or a damaged disk leaves them: with none of the game's own checks
// (its lock, the file it last read); and read back as the last run left them, or only stamped,
// so that a write since shows.
#pragma once

#include "game/GameState.h"
#include "platform/RegistryKey.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// False when the registry refused.
inline bool WriteStateBlob(const uint8_t* data, size_t length) {
    RegistryKey key;
    return key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath,
                      RegistryKey::Access::ReadWrite) == RegistryKey::Result::Ok &&
           key.Set(GameState::kValueName, RegistryKey::kTypeBinary,
                   std::span<const uint8_t>(data, length)) == RegistryKey::Result::Ok;
}

// The stored bytes; empty when there are none.
inline std::vector<uint8_t> ReadStateBlob() {
    RegistryKey key;
    std::vector<uint8_t> bytes(GameState::kMaxLength);
    uint32_t type = 0;
    size_t size = 0;
    if (key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read) !=
            RegistryKey::Result::Ok ||
        key.Query(GameState::kValueName, type, bytes, size) != RegistryKey::Result::Ok) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

// The stored value's file stamp; not present when there is none.
inline RegistryKey::Stamp ReadStateStamp() {
    RegistryKey key;
    RegistryKey::Stamp stamp;
    std::vector<uint8_t> bytes(GameState::kMaxLength);
    uint32_t type = 0;
    size_t size = 0;
    if (key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read) ==
        RegistryKey::Result::Ok) {
        key.Query(GameState::kValueName, type, bytes, size, stamp);
    }
    return stamp;
}
