// MemoryArchive: the stream through which every stored record saves itself into, or loads
// itself from, one caller-owned block of memory.
//
// Values are little-endian and each starts at an offset from the start of the buffer that is a
// multiple of its size: 16-bit values at even offsets, 32-bit values at multiples of 4, bytes
// anywhere. Every stored record's layout relies on this alignment. The bytes skipped to reach an
// aligned offset are neither written nor read: saving leaves whatever the buffer held there.
//
// The archive knows the buffer's length. A read or write that would pass its end fails, changes
// nothing and marks the archive failed; every later operation then fails too, so a record read
// from a short buffer learns so (Failed) instead of taking in bytes from outside it.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryArchive {
public:
    // Neither loading nor saving: every operation fails until BeginLoad or BeginSave.
    MemoryArchive() = default;
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;
    virtual ~MemoryArchive() = default;

    // Each returns false, storing nothing, when the value does not fit or the archive has failed.
    virtual bool Write16(uint16_t value);
    virtual bool Write32(uint32_t value);
    virtual bool Write8(uint8_t value);

    // Each returns false, leaving the variable as it was, when the buffer holds too few bytes or
    // the archive has failed.
    virtual bool Read16(uint16_t& value);
    virtual bool Read16(int16_t& value);
    virtual bool Read32(uint32_t& value);
    virtual bool Read32(int32_t& value);
    virtual bool Read8(uint8_t& value);
    // Any stored byte but 0 reads as true.
    virtual bool Read8(bool& value);

    virtual bool IsLoading() const { return m_loading; }
    // Both start over at offset 0 and clear a failure.
    virtual void BeginLoad(const void* buffer, size_t length);
    virtual void BeginSave(void* buffer, size_t capacity);
    // Bytes from the start of the buffer to the next value, the skipped ones included.
    virtual size_t Size() const { return m_position; }

    // True once an operation has run past the end of the buffer.
    bool Failed() const { return m_failed; }

private:
    // The offset of a value of this size, or false (and failed) when it would not fit.
    bool Reserve(size_t size, size_t& offset);
    bool ReadBytes(size_t size, uint32_t& value);
    bool WriteBytes(size_t size, uint32_t value);

    bool m_loading = false;
    const uint8_t* m_source = nullptr;
    uint8_t* m_target = nullptr;
    size_t m_length = 0;
    size_t m_position = 0;
    bool m_failed = false;
};
