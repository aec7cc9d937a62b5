// Archive writer; the layout is described in VfsWriter.h.
#include "tools/VfsWriter.h"

#include "tools/LzCompressor.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

// Collects entries in memory, compressed as they are added, and lays them out as one archive on
// request. Add does the checking of names, duplicates and sizes, so Serialise only has to order
// the entries and write them, with numbers lowest byte first as VfsReader expects. Neither
// Serialise nor WriteFile changes the stored entries, so more can be added afterwards and the
// archive written again.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
}

void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Square and landscape variants sort after the portrait one of the same resolution.
int VariantRank(const VfsVariant& v) {
    // Hi-res outweighs the other two flags together, so low-res ranks run from 0 to 3 and hi-res
    // from 4 to 7.
    return (v.hiRes ? 4 : 0) + (v.square ? 2 : 0) + (v.landscape ? 1 : 0);
}

} // namespace

void VfsWriter::Add(const std::string& name, VfsVariant variant,
                    std::span<const std::uint8_t> data) {
    if (name.empty() || name.size() > 255) {
        throw std::invalid_argument("archive entry name must be 1 to 255 bytes: " + name);
    }
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second.
        if (c < 0x20 || c > 0x7E) {
            throw std::invalid_argument("archive entry name must be printable ASCII: " + name);
        }
    }
    for (const Entry& e : m_entries) {
        if (e.name == name && e.variant == variant) {
            throw std::invalid_argument("archive entry added twice: " + name);
        }
    }
    if (data.size() > UINT32_MAX) {
        throw std::invalid_argument("archive entry too large: " + name);
    }
    // Every check comes before this point, so a rejected entry leaves the archive as it was.
    Entry e{name, variant, static_cast<std::uint32_t>(data.size()), LzCompressor::Compress(data)};
    m_entries.push_back(std::move(e));
}

std::vector<std::uint8_t> VfsWriter::Serialise() const {
    std::vector<const Entry*> order;
    for (const Entry& e : m_entries) {
        order.push_back(&e);
    }
    // Names keep the order they were first added in; within a name portrait comes first.
    auto firstIndex = [this](const std::string& name) {
        for (std::size_t k = 0; k < m_entries.size(); ++k) {
            if (m_entries[k].name == name) {
                return k;
            }
        }
        return m_entries.size();
    };
    // Adding b square, a, then b portrait gives b portrait, b square, a: b was first seen at index
    // 0, and rank 0 goes before rank 2.
    std::stable_sort(order.begin(), order.end(), [&](const Entry* a, const Entry* b) {
        const std::size_t fa = firstIndex(a->name);
        const std::size_t fb = firstIndex(b->name);
        if (fa != fb) {
            return fa < fb;
        }
        return VariantRank(a->variant) < VariantRank(b->variant);
    });

    std::vector<std::uint8_t> out;
    PutU32(out, 1);
    PutU32(out, static_cast<std::uint32_t>(order.size()));
    for (const Entry* e : order) {
        // Version 3 tells the reader to expect three flag bytes after the sizes, in the order
        // written below.
        PutU32(out, 3);
        PutString(out, "");
        PutString(out, e->name);
        PutU32(out, static_cast<std::uint32_t>(e->stored.size()));
        PutU32(out, e->originalSize);
        out.push_back(e->variant.hiRes ? 1 : 0);
        out.push_back(e->variant.square ? 1 : 0);
        out.push_back(e->variant.landscape ? 1 : 0);
        out.insert(out.end(), e->stored.begin(), e->stored.end());
    }
    return out;
}

void VfsWriter::WriteFile(const std::string& path) const {
    // Built before the file is opened, so an exception here leaves an existing file untouched.
    const std::vector<std::uint8_t> bytes = Serialise();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open makes the write do nothing and leaves the stream failed, so this test reports
    // that case too.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}
