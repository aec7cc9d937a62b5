// HintList: the hints that are current (the findings of the last hint request, the pencil
// hint, an incorrect-number hint, a number hint), which it owns, and their marks on the 81
// global cell display records.
//
// The game applies the list after every change of the board: the records are cleared, then
// every hint reddens its eliminations and then marks its cells, in list order, so where two
// hints mark one cell the later one's marks land on the earlier one's.
#pragma once

#include "engine/Hint.h"
#include "engine/HintSwitches.h"
#include "foundation/PtrArray.h"

class HintList {
public:
    // The program's one list.
    static HintList& Instance();

    HintList() = default;
    HintList(const HintList&) = delete;
    HintList& operator=(const HintList&) = delete;

    // Takes ownership.
    void Add(Hint* hint) { m_hints.Add(hint); }
    int Count() const { return m_hints.Count(); }
    Hint* At(int index) { return m_hints.GetAt(index); }
    int LastAdded() const { return m_hints.LastAdded(); }
    void DeleteAll() { m_hints.DeleteAll(); }

    // The display fields of all 81 records, as CellState::Clear.
    void ClearCells(bool alsoColour);
    void ApplyAll(bool alsoColour);
    // Drops the hints a placement made moot; pencil hints always stay.
    void DropIrrelevant();
    // Cuts the list down to what a request of the hint mode may show: 2 number hint, 3 cell
    // hint, 5 3x3 hint, 6 technique hints; other modes change nothing.
    void FilterByMode(int mode);
    // The first placement hint's cell and number go into the current placement; false, and
    // the placement unchanged, when there is none.
    bool FindPlacement();
    // Removes the technique hints whose switch is off.
    void FilterByOptions(const HintSwitches& switches);
    void RemoveType(int32_t type);
    void ClearKeepPencil();

    // The current placement; number 0..8.
    int16_t m_placementX = 0;
    int16_t m_placementY = 0;
    int16_t m_placementNumber = 0;

private:
    void Remove(Hint* hint) { m_hints.RemoveAt(m_hints.IndexOf(hint)); }
    // Mode 2 and 5: only the placements stay, and the first becomes a number or box hint.
    void ReplaceFirstPlacement(bool box);

    PtrArray<Hint> m_hints;
};
