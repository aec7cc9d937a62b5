// The undo history: merging, stepping through the game board, and its stored record.
#include "engine/UndoHistory.h"

#include "engine/PlayerMoves.h"
#include "foundation/MemoryArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A board that takes every move and records it into the history as the game board does.
class RecordingBoard : public PlayerMoves {
public:
    explicit RecordingBoard(UndoHistory& history) : m_history(history) {}

    // Plays the part of a user's edit: it reads the old digit, stores the new one and then calls
    // Record, so the history gets the same old value a real board would report. The last argument
    // is the extra amount, 0 here because no test that uses the board looks at it.
    void Enter(int x, int y, int digit) {
        // The old digit has to be read before the next line overwrites the cell; otherwise each
        // entry would hold the same digit twice and an undo would restore nothing.
        const int old = m_values[x * 9 + y];
        m_values[x * 9 + y] = digit;
        m_history.Record(x, y, old, digit, 0);
    }
    // StepAtCell replays a change through this override. It goes through Enter and so calls Record
    // again, which means the history itself has to ignore records that arrive during its own step.
    // Only replays raise m_calls, because the tests call Enter directly for edits.
    int SetCellByUser(int x, int y, int digit) override {
        Enter(x, y, digit);
        ++m_calls;
        return 1;
    }
    int Value(int x, int y) const { return m_values[x * 9 + y]; }

    int m_calls = 0;

private:
    // Held by reference, so the history must outlive the board; the tests declare the history
    // first for that reason.
    UndoHistory& m_history;
    int m_values[81] = {};
};

struct Change {
    int x, y, old, now;
    bool operator==(const Change&) const = default;
};

// Copies the entries from 0 up to Count, not up to Index, so undone entries that can still be
// redone show up in the comparison too.
std::vector<Change> Entries(const UndoHistory& h) {
    std::vector<Change> out;
    for (int i = 0; i < h.Count(); ++i) {
        const UndoEntry& e = h.Entry(i);
        out.push_back({e.m_x, e.m_y, e.m_old, e.m_new});
    }
    return out;
}

TEST(UndoHistory, RecordMergesRepeatedEditsOfOneCell) {
    struct Case {
        const char* name;
        std::vector<Change> edits; // old values are taken from the board
        std::vector<Change> entries;
        int index;
    };
    // In the third case the second edit of cell 1,1 starts from 4, not 0, because the board
    // already holds 4, and the entry for 2,2 in between prevents a merge. In the fourth case 6
    // followed by 0 brings 2,2 back to its old value, so that entry goes, and the 9 then merges
    // with 0 to 4 into 0 to 9.
    const Case cases[] = {
        {"3, 5, 7 in one cell leave one entry",
         {{0, 0, 0, 3}, {0, 0, 0, 5}, {0, 0, 0, 7}},
         {{0, 0, 0, 7}},
         1},
        {"entering and erasing removes the entry", {{2, 2, 0, 3}, {2, 2, 0, 0}}, {}, 0},
        {"only the previous entry merges",
         {{1, 1, 0, 4}, {2, 2, 0, 6}, {1, 1, 0, 5}},
         {{1, 1, 0, 4}, {2, 2, 0, 6}, {1, 1, 4, 5}},
         3},
        {"a removed entry lets the one before merge again",
         {{1, 1, 0, 4}, {2, 2, 0, 6}, {2, 2, 0, 0}, {1, 1, 0, 9}},
         {{1, 1, 0, 9}},
         1},
    };
    for (const Case& c : cases) {
        UndoHistory history;
        RecordingBoard board(history);
        for (const Change& e : c.edits) {
            board.Enter(e.x, e.y, e.now);
        }
        EXPECT_EQ(Entries(history), c.entries) << c.name;
        EXPECT_EQ(history.Index(), c.index) << c.name;
    }
}

// StepAtCell takes only a cell. It undoes when the cell belongs to the entry just before the
// index, redoes when it belongs to the entry at the index, and does nothing otherwise.
TEST(UndoHistory, StepAtCellUndoesAndRedoesThroughTheBoard) {
    UndoHistory history;
    RecordingBoard board(history);
    board.Enter(0, 0, 3);
    board.Enter(1, 0, 4);
    board.Enter(2, 0, 5);

    history.StepAtCell(board, 0, 0);
    EXPECT_EQ(history.Index(), 3) << "neither the next nor the previous change";
    EXPECT_EQ(board.m_calls, 0);

    // The index goes from 3 to 2 to 1, since each call names the cell of the entry that is the
    // latest applied one at that moment.
    history.StepAtCell(board, 2, 0);
    history.StepAtCell(board, 1, 0);
    EXPECT_EQ(history.Index(), 1);
    EXPECT_EQ(history.Count(), 3) << "the replays are not recorded";
    EXPECT_EQ(board.Value(2, 0), 0);
    EXPECT_EQ(board.Value(1, 0), 0);

    // The same call as before now redoes: at index 1 the next entry is the one for cell 1,0, while
    // the previous one is for cell 0,0.
    history.StepAtCell(board, 1, 0);
    EXPECT_EQ(history.Index(), 2);
    EXPECT_EQ(board.Value(1, 0), 4);

    // At index 2 of 3 one entry lies ahead and two lie behind. Both peeks fill the array from the
    // nearest entry outwards, so back[0] is the latest applied change.
    UndoEntry next[3];
    UndoEntry back[3];
    ASSERT_EQ(history.PeekForward(next), 1);
    EXPECT_EQ(next[0].m_x, 2);
    ASSERT_EQ(history.PeekBack(back), 2);
    EXPECT_EQ(back[0].m_x, 1);
    EXPECT_EQ(back[1].m_x, 0);
}

TEST(UndoHistory, ANewEditDiscardsTheRedoEntries) {
    struct Case {
        const char* name;
        int x, y, digit;
        std::vector<Change> entries;
    };
    const Case cases[] = {
        {"another cell", 5, 5, 9, {{0, 0, 0, 3}, {5, 5, 0, 9}}},
        {"the last applied entry's cell merges", 0, 0, 8, {{0, 0, 0, 8}}},
    };
    // Two steps back leave index 1 with two entries to redo. The new edit drops both, and then
    // either adds an entry or merges into entry 0: a digit 8 over the 3 in cell 0,0 gives one
    // entry from 0 to 8.
    for (const Case& c : cases) {
        UndoHistory history;
        RecordingBoard board(history);
        board.Enter(0, 0, 3);
        board.Enter(1, 0, 4);
        board.Enter(2, 0, 5);
        history.StepAtCell(board, 2, 0);
        history.StepAtCell(board, 1, 0);
        board.Enter(c.x, c.y, c.digit);
        EXPECT_EQ(Entries(history), c.entries) << c.name;
        EXPECT_EQ(history.Index(), history.Count()) << c.name;
    }
}

TEST(UndoHistory, AFullHistoryRecordsNothingMore) {
    UndoHistory history;
    // Neighbouring records differ in x, because i % 9 changes with each step, so none of them
    // merge and each takes a slot. The 101st finds the history full and is dropped, without
    // pushing out the oldest.
    for (int i = 0; i < 101; ++i) {
        history.Record(i % 9, (i / 9) % 9, 0, 1 + i % 9, 0);
    }
    EXPECT_EQ(history.Count(), 100);
    EXPECT_EQ(history.Index(), 100);
}

// The buffer of 1024 bytes leaves room for the whole record of 1012 bytes, and size keeps how much
// of it was really written.
struct Stored {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1024, 0);
    size_t size = 0;
};

// Serialize works in both directions, depending on how the archive was begun, which is why even
// saving takes a history that is not const.
Stored Save(UndoHistory& history) {
    Stored s;
    MemoryArchive archive;
    archive.BeginSave(s.bytes.data(), s.bytes.size());
    EXPECT_TRUE(history.Serialize(archive));
    s.size = archive.Size();
    return s;
}

// The size is passed apart from the bytes so that a test can present a shortened record without
// changing the buffer.
bool Load(UndoHistory& history, const std::vector<uint8_t>& bytes, size_t size) {
    MemoryArchive archive;
    archive.BeginLoad(bytes.data(), size);
    return history.Serialize(archive);
}

// Three different cells, so nothing merges and the count is 3. Only the first entry has a nonzero
// extra amount, which lets the round trip show that it is lost.
UndoHistory Sample() {
    UndoHistory history;
    history.Record(0, 0, 0, 3, 20);
    history.Record(4, 5, 0, 6, 0);
    history.Record(8, 8, 2, 9, 0);
    return history;
}

TEST(UndoHistory, StoredRecordRoundTrips) {
    UndoHistory history = Sample();
    RecordingBoard board(history);
    // One undo makes the index 2 while the count stays 3, so the test would notice if the two
    // fields were swapped or one were derived from the other.
    history.StepAtCell(board, 8, 8);
    const Stored s = Save(history);
    // Version, count, index, then 100 entries of five 16-bit values.
    EXPECT_EQ(s.size, 4u + 4 + 4 + 100 * 10);
    EXPECT_EQ(s.bytes[0], 1);
    UndoHistory read;
    ASSERT_TRUE(Load(read, s.bytes, s.size));
    EXPECT_EQ(Entries(read), Entries(history));
    EXPECT_EQ(read.Index(), 2);
    EXPECT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Entry(0).m_extra, 0) << "points are not stored";
}

TEST(UndoHistory, DamagedStoredRecordIsRejected) {
    UndoHistory original = Sample();
    const Stored good = Save(original);
    // Offsets: count at 4, index at 8, entry i from 12 + 10*i (x, y, reserved, old, new).
    struct Case {
        const char* name;
        size_t offset;
        int bytes;
        int32_t value;
        size_t cut;
    };
    // Each case spoils one field of an otherwise good record. For example, 12 + 10 is the x of
    // entry 1, and 12 + 20 + 8 is the new value of entry 2. The index case uses 4 because an index
    // equal to the count of 3 is still valid.
    const Case cases[] = {
        {"count above 100", 4, 4, 101, 0},
        {"negative count", 4, 4, -1, 0},
        {"negative index", 8, 4, -1, 0},
        {"index above count", 8, 4, 4, 0},
        {"column outside the board", 12 + 10, 2, 9, 0},
        {"negative row", 12 + 2, 2, -1, 0},
        {"old value above 9", 12 + 6, 2, 10, 0},
        {"new value below 0", 12 + 20 + 8, 2, -3, 0},
        {"cut short", 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good.bytes;
        // Writes the value with its low byte first, as the record stores it. The cast to unsigned
        // makes -1 come out as FF in every byte, in the two-byte fields as well. The last case has
        // 0 bytes to write and leaves the content as it is.
        for (int i = 0; i < c.bytes; ++i) {
            bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
        }
        // The target starts with three entries, so a count of 0 afterwards proves that a failed
        // load empties the history instead of leaving old or half-read entries.
        UndoHistory read = Sample();
        EXPECT_FALSE(Load(read, bytes, good.size - c.cut)) << c.name;
        EXPECT_EQ(read.Count(), 0) << c.name;
        EXPECT_EQ(read.Index(), 0) << c.name;
        UndoEntry back[3];
        EXPECT_EQ(read.PeekBack(back), 0) << c.name;
    }
}

TEST(UndoHistory, DamageAboveCountIsNotLookedAt) {
    UndoHistory original = Sample();
    Stored s = Save(original);
    // Entry 5 begins at offset 62. With a count of 3 only entries 0 to 2 are in use, so an x of 77
    // there must not make the load fail.
    s.bytes[12 + 5 * 10] = 77; // entry 5's x
    UndoHistory read;
    EXPECT_TRUE(Load(read, s.bytes, s.size));
    EXPECT_EQ(read.Count(), 3);
}

TEST(UndoHistory, AnotherVersionLeavesTheHistoryAsItWas) {
    UndoHistory original = Sample();
    Stored s = Save(original);
    s.bytes[0] = 2;
    UndoHistory read = Sample();
    // The fourth entry tells the outcomes apart: 4 means untouched, 3 would mean the record was
    // read, and 0 would mean the history was cleared as it is for a damaged record.
    read.Record(7, 7, 0, 1, 0);
    EXPECT_FALSE(Load(read, s.bytes, s.size));
    EXPECT_EQ(read.Count(), 4);
}

} // namespace
