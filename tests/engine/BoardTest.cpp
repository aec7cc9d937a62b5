// Board: clearing and restarting, the stored record in versions 1 to 3 with and without the
// greater/less fields, and the records that are refused whole.
#include "engine/Board.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A board whose every field differs from cell to cell and from a cleared board.
Board Sample() {
    // Every value stays inside the range that loading accepts. The largest mask is 80 * 6 = 480
    // and the largest pencil 511, both within nine bits, while numbers and keys stay within 0 to
    // 9. With a mask factor of 7 the last cell would reach 560, and the sample itself would be
    // refused.
    Board b;
    for (int i = 0; i < 81; ++i) {
        b.m_values[i] = static_cast<int16_t>(i % 10);
        b.m_masks[i] = static_cast<uint16_t>(i * 6);
        b.m_givens[i] = i % 3 == 0 ? 1 : 0;
        b.m_pencil[i] = static_cast<uint16_t>(511 - i * 5);
        b.m_solution[i] = static_cast<int16_t>(9 - i % 10);
        b.m_glKeys[i] = static_cast<int16_t>((i + 3) % 10);
        b.m_glGroups[i] = static_cast<uint8_t>(i % 4);
    }
    return b;
}

// Compares field by field over the same seven arrays that Sample fills. The round-trip and refusal
// tests rest on it, so a field added to the board goes unnoticed by them until it is listed here
// and in Sample.
bool SameFields(const Board& a, const Board& b) {
    for (int i = 0; i < 81; ++i) {
        if (a.m_values[i] != b.m_values[i] || a.m_masks[i] != b.m_masks[i] ||
            a.m_givens[i] != b.m_givens[i] || a.m_pencil[i] != b.m_pencil[i] ||
            a.m_solution[i] != b.m_solution[i] || a.m_glKeys[i] != b.m_glKeys[i] ||
            a.m_glGroups[i] != b.m_glGroups[i]) {
            return false;
        }
    }
    return true;
}

// The buffer is larger than the biggest version 3 record (1297 bytes) and is trimmed to what was
// written, so callers can compare exact sizes. A failed save is reported with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Save(Board& board, bool greaterLess) {
    std::vector<uint8_t> bytes(2048, 0xEE);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    EXPECT_TRUE(board.Serialize(out, greaterLess));
    bytes.resize(out.Size());
    return bytes;
}

// SIZE_MAX stands for the whole vector. A smaller length tells the archive that the record ends
// early while the buffer itself stays intact, which is how the cut-short cases are made.
bool Load(Board& board, const std::vector<uint8_t>& bytes, bool greaterLess,
          size_t length = SIZE_MAX) {
    MemoryArchive in;
    in.BeginLoad(bytes.data(), length == SIZE_MAX ? bytes.size() : length);
    return board.Serialize(in, greaterLess);
}

// Writes an old record field by field, in the order versions 1 and 2 stored them.
std::vector<uint8_t> OldRecord(uint16_t version, const Board& from, bool greaterLess,
                               const std::function<uint16_t(int)>& storedPencil) {
    std::vector<uint8_t> bytes(4096, 0xEE);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    out.Write16(version);
    for (int i = 0; i < 81; ++i) {
        // The version number is repeated as the marker at the head of each cell.
        out.Write16(version);
        out.Write16(static_cast<uint16_t>(from.m_values[i]));
        out.Write8(from.m_givens[i]);
        // The pencil word comes from the caller and not from the board, because versions 1 and 2
        // store opposite meanings and some tests need a word that no valid board holds.
        out.Write16(storedPencil(i));
        // Version 1 has no key or group even when the option is on, so its record is the same for
        // both settings.
        if (version == 2 && greaterLess) {
            out.Write16(static_cast<uint16_t>(from.m_glKeys[i]));
            out.Write8(from.m_glGroups[i]);
        }
    }
    // The masks follow in a pass of their own, so a bad mask is met only after all 81 cells have
    // been read.
    for (int i = 0; i < 81; ++i) {
        out.Write16(from.m_masks[i]);
        // A filler word that loading has to step over. Taken for a mask it would be refused, as
        // 0xBEEF is far above 511.
        out.Write16(0xBEEF);
    }
    bytes.resize(out.Size());
    return bytes;
}

TEST(Board, ClearLeavesNoPencilMarks) {
    Board b = Sample();
    b.Clear();
    for (int i = 0; i < 81; ++i) {
        // Pencil bits mark what is excluded, so no marks at all is 511 and not 0.
        ASSERT_EQ(b.m_pencil[i], 511) << i;
        // The OR is zero only if each of the six fields is zero.
        ASSERT_EQ(b.m_values[i] | b.m_masks[i] | b.m_givens[i] | b.m_solution[i] | b.m_glKeys[i] |
                      b.m_glGroups[i],
                  0)
            << i;
    }
}

TEST(Board, RestartKeepsGivensAndDropsEntriesAndPencilMarks) {
    Board b;
    b.m_values[0] = 5; // (0, 0), a given
    b.m_givens[0] = 1;
    b.m_values[10] = 7; // (1, 1), the player's
    // Clearing bit 2 pencils in the number 3.
    b.m_pencil[20] = 511 - 4;
    b.m_solution[3] = 8;
    b.m_glKeys[4] = 2;
    b.Restart();
    EXPECT_EQ(b.m_values[0], 5);
    EXPECT_EQ(b.m_values[10], 0);
    EXPECT_EQ(b.m_pencil[20], 511);
    EXPECT_EQ(b.m_masks[0], 511);
    // Bit 4 is the number 5, excluded because (1, 1) shares a box with the given at (0, 0). Had
    // the player's 7 survived, this cell would be filled and its mask 511. Cell 80 sees neither
    // cell and stays at 0.
    EXPECT_EQ(b.m_masks[10], 1 << 4) << "masks are rebuilt from the givens alone";
    EXPECT_EQ(b.m_masks[80], 0);
    EXPECT_EQ(b.m_solution[3], 8);
    EXPECT_EQ(b.m_glKeys[4], 2);
}

TEST(Board, Version3LayoutAndRoundTrip) {
    // The sizes come to 974 and 1297 bytes. One byte is taken off the second because the last
    // cell's group has no marker after it to align.
    const struct {
        const char* name;
        bool greaterLess;
        size_t size;
    } cases[] = {
        // A cell is marker, value, mask, given, alignment byte, pencil, solution: 12 bytes.
        {"without greater/less", false, 2 + 81 * 12},
        // Then key, group and, before the next marker, one more alignment byte.
        {"with greater/less", true, 2 + 81 * 16 - 1},
    };
    for (const auto& c : cases) {
        Board saved = Sample();
        const std::vector<uint8_t> bytes = Save(saved, c.greaterLess);
        ASSERT_EQ(bytes.size(), c.size) << c.name;
        // Cell 1 starts at 2 + 12 (or 16): marker 3, value 1, mask 6, given 0.
        const size_t cell = 2 + (c.greaterLess ? 16 : 12);
        // Words are stored low byte first, so one byte is enough for the small values. The pencil
        // is 506, or 0x1FA, of which 0xFA is compared.
        EXPECT_EQ(bytes[cell], 3) << c.name;
        EXPECT_EQ(bytes[cell + 2], 1) << c.name;
        EXPECT_EQ(bytes[cell + 4], 6) << c.name;
        EXPECT_EQ(bytes[cell + 6], 0) << c.name;
        EXPECT_EQ(bytes[cell + 8], (511 - 5) & 0xFF) << c.name << ": pencil after alignment";

        Board loaded;
        ASSERT_TRUE(Load(loaded, bytes, c.greaterLess)) << c.name;
        Board expected = saved;
        // Keys and groups are not in this record, so the loaded board keeps the zeros of a new
        // one.
        if (!c.greaterLess) {
            for (int i = 0; i < 81; ++i) {
                expected.m_glKeys[i] = 0;
                expected.m_glGroups[i] = 0;
            }
        }
        EXPECT_TRUE(SameFields(loaded, expected)) << c.name;
    }
}

TEST(Board, OlderVersions) {
    const Board source = Sample();
    const struct {
        const char* name;
        uint16_t version;
        bool greaterLess;
        std::function<uint16_t(int)> storedPencil;
        std::function<uint16_t(int)> loadedPencil;
    } cases[] = {
        {"v1 stores the set marks", 1, false, [](int i) { return static_cast<uint16_t>(i * 6); },
         [](int i) { return static_cast<uint16_t>(511 - i * 6); }},
        {"v1 with the option on reads no keys", 1, true,
         [](int i) { return static_cast<uint16_t>(i * 6); },
         [](int i) { return static_cast<uint16_t>(511 - i * 6); }},
        {"v2 stores the excluded marks", 2, false,
         [](int i) { return static_cast<uint16_t>(i * 6); },
         [](int i) { return static_cast<uint16_t>(i * 6); }},
        {"v2 with keys", 2, true, [](int i) { return static_cast<uint16_t>(i * 6); },
         [](int i) { return static_cast<uint16_t>(i * 6); }},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes =
            OldRecord(c.version, source, c.greaterLess, c.storedPencil);
        Board loaded;
        // Neither preset equals the source, which has solution 2 and key 0 in cell 7, so a field
        // left alone can be told from one that was read.
        loaded.m_solution[7] = 4;
        loaded.m_glKeys[7] = 6;
        ASSERT_TRUE(Load(loaded, bytes, c.greaterLess)) << c.name;
        bool fieldsMatch = true;
        for (int i = 0; i < 81; ++i) {
            fieldsMatch = fieldsMatch && loaded.m_values[i] == source.m_values[i] &&
                          loaded.m_masks[i] == source.m_masks[i] &&
                          loaded.m_givens[i] == source.m_givens[i] &&
                          loaded.m_pencil[i] == c.loadedPencil(i);
        }
        EXPECT_TRUE(fieldsMatch) << c.name;
        EXPECT_EQ(loaded.m_solution[7], 4) << c.name << ": no solution is stored";
        const bool keysRead = c.version == 2 && c.greaterLess;
        EXPECT_EQ(loaded.m_glKeys[7], keysRead ? source.m_glKeys[7] : 6) << c.name;
    }
}

TEST(Board, Version1PencilIsInverted) {
    const struct {
        uint16_t stored;
        uint16_t loaded;
    } cases[] = {{0, 511}, {511, 0}, {1, 510}};
    for (const auto& c : cases) {
        // The same word goes into all 81 cells, so looking at one cell is enough.
        const std::vector<uint8_t> bytes =
            OldRecord(1, Board(), false, [&](int) { return c.stored; });
        Board loaded;
        ASSERT_TRUE(Load(loaded, bytes, false)) << c.stored;
        EXPECT_EQ(loaded.m_pencil[40], c.loaded) << c.stored;
    }
}

// Every refused record leaves the board exactly as it was.
TEST(Board, RefusedRecordsChangeNothing) {
    Board saved = Sample();
    const std::vector<uint8_t> good = Save(saved, true);
    // The patched cell is the sixth, so five good cells come before the fault. A load that wrote
    // straight into the board would already have changed it by then.
    const size_t cell5 = 2 + 5 * 16;
    auto patched = [&](size_t offset, uint16_t word) {
        std::vector<uint8_t> bytes = good;
        bytes[offset] = static_cast<uint8_t>(word);
        bytes[offset + 1] = static_cast<uint8_t>(word >> 8);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool greaterLess;
        size_t length;
    };
    std::vector<Case> cases = {
        {"version 0", patched(0, 0), true, SIZE_MAX},
        {"version 4", patched(0, 4), true, SIZE_MAX},
        {"value 10", patched(cell5 + 2, 10), true, SIZE_MAX},
        {"value -1", patched(cell5 + 2, 0xFFFF), true, SIZE_MAX},
        {"mask 512", patched(cell5 + 4, 512), true, SIZE_MAX},
        {"pencil 512", patched(cell5 + 8, 512), true, SIZE_MAX},
        {"solution 10", patched(cell5 + 10, 10), true, SIZE_MAX},
        {"key 10", patched(cell5 + 12, 10), true, SIZE_MAX},
        {"key -3", patched(cell5 + 12, 0xFFFD), true, SIZE_MAX},
        {"marker 2", patched(cell5, 2), true, SIZE_MAX},
        {"read without the greater/less fields it has", good, false, SIZE_MAX},
        {"empty", good, true, 0},
        {"v1 pencil 512", OldRecord(1, Sample(), false, [](int i) { return i == 80 ? 512 : 0; }),
         false, SIZE_MAX},
        {"v2 mask 600 in the second pass",
         [] {
             // The sample's own masks end at 480. Only the very last mask is bad here, so
             // everything before it reads well.
             Board b = Sample();
             b.m_masks[80] = 600;
             return OldRecord(2, b, false, [](int) { return 0; });
         }(),
         false, SIZE_MAX},
    };
    // Steps of 7 against cells of 16 bytes make the cuts fall at every position within a cell. The
    // last one, 1296, is a single byte short.
    for (size_t cut = 1; cut < good.size(); cut += 7) {
        cases.push_back({"cut short", good, true, cut});
    }
    const std::vector<uint8_t> old = OldRecord(2, Sample(), true, [](int) { return 0; });
    for (size_t cut = 1; cut < old.size(); cut += 11) {
        cases.push_back({"old record cut short", old, true, cut});
    }
    for (const Case& c : cases) {
        // The board starts with some contents, so a refusal that cleared it would show up as well
        // as one that left it half loaded.
        Board board;
        board.m_values[3] = 8;
        board.m_pencil[4] = 17;
        board.m_glKeys[5] = 2;
        const Board before = board;
        EXPECT_FALSE(Load(board, c.bytes, c.greaterLess, c.length)) << c.name << " " << c.length;
        EXPECT_TRUE(SameFields(board, before)) << c.name << " " << c.length;
    }
}

} // namespace
