// MemoryArchive: aligned little-endian values in a bounded buffer.
#include "foundation/MemoryArchive.h"

// Moves 8-, 16- and 32-bit values between variables and the caller's buffer. The typed calls pass
// their size to ReadBytes or WriteBytes, which ask Reserve for an aligned, bounded offset and then
// handle the bytes lowest first. BeginLoad or BeginSave picks the direction by setting one of the
// two pointers and clearing the other, so an operation in the wrong direction fails. Records must
// be read in the order and sizes they were written, because padding depends on the position.
bool MemoryArchive::Write16(uint16_t value) {
    return WriteBytes(2, value);
}

bool MemoryArchive::Write32(uint32_t value) {
    return WriteBytes(4, value);
}

bool MemoryArchive::Write8(uint8_t value) {
    return WriteBytes(1, value);
}

bool MemoryArchive::Read16(uint16_t& value) {
    uint32_t raw;
    // raw is set only on success, so the early return keeps the caller's value.
    if (!ReadBytes(2, raw)) {
        return false;
    }
    value = static_cast<uint16_t>(raw);
    return true;
}

bool MemoryArchive::Read16(int16_t& value) {
    uint16_t raw;
    if (!Read16(raw)) {
        return false;
    }
    value = static_cast<int16_t>(raw);
    return true;
}

bool MemoryArchive::Read32(uint32_t& value) {
    return ReadBytes(4, value);
}

bool MemoryArchive::Read32(int32_t& value) {
    uint32_t raw;
    if (!ReadBytes(4, raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool MemoryArchive::Read8(uint8_t& value) {
    uint32_t raw;
    if (!ReadBytes(1, raw)) {
        return false;
    }
    value = static_cast<uint8_t>(raw);
    return true;
}

bool MemoryArchive::Read8(bool& value) {
    uint8_t raw;
    if (!Read8(raw)) {
        return false;
    }
    value = raw != 0;
    return true;
}

void MemoryArchive::BeginLoad(const void* buffer, size_t length) {
    m_loading = true;
    m_source = static_cast<const uint8_t*>(buffer);
    m_target = nullptr;
    // A null buffer counts as empty whatever length was passed.
    m_length = buffer == nullptr ? 0 : length;
    m_position = 0;
    m_failed = false;
}

void MemoryArchive::BeginSave(void* buffer, size_t capacity) {
    m_loading = false;
    m_source = nullptr;
    m_target = static_cast<uint8_t*>(buffer);
    m_length = buffer == nullptr ? 0 : capacity;
    m_position = 0;
    m_failed = false;
}

bool MemoryArchive::Reserve(size_t size, size_t& offset) {
    if (m_failed) {
        return false;
    }
    // Sizes are 1, 2 or 4, so rounding up to a multiple of the size is a mask.
    const size_t aligned = (m_position + size - 1) & ~(size - 1);
    // The first test keeps the unsigned subtraction from wrapping. With position 1 and size 4 the
    // value starts at 4 and needs a length of at least 8; with length 6 it fails and the position
    // stays 1.
    if (aligned > m_length || m_length - aligned < size) {
        m_failed = true;
        return false;
    }
    offset = aligned;
    m_position = aligned + size;
    return true;
}

bool MemoryArchive::ReadBytes(size_t size, uint32_t& value) {
    size_t offset;
    // The null test comes first, so a missing source marks the failure without moving the
    // position.
    if (m_source == nullptr || !Reserve(size, offset)) {
        m_failed = true;
        return false;
    }
    // Bytes not read stay zero, so the narrowing casts in the 8- and 16-bit reads lose nothing.
    uint32_t result = 0;
    for (size_t i = 0; i < size; ++i) {
        result |= static_cast<uint32_t>(m_source[offset + i]) << (8 * i);
    }
    value = result;
    return true;
}

bool MemoryArchive::WriteBytes(size_t size, uint32_t value) {
    size_t offset;
    if (m_target == nullptr || !Reserve(size, offset)) {
        m_failed = true;
        return false;
    }
    // Lowest byte first: 0x1234 with size 2 is stored as 34 12.
    for (size_t i = 0; i < size; ++i) {
        m_target[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return true;
}
