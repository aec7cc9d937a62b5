// GameFlow: what the player puts in cells (numbers, pencil marks, colour marks), the steps the
// game solves for the player, and the hint buttons, the number hint among them.
//
// Pads speak in buttons: SelectOnly(i) selects button i + 1, and buttons 1..9 are the digits,
// so a digit d is selected as SelectOnly(d - 1). Number hints of types 18 and 22 keep their
// number as 0..8.
#include "game/GameFlow.h"

#include <bit>

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "engine/HintSolver.h"
#include "engine/NumberHint.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"

namespace {

using enum PanelControl;

// The lowest selected digit, 0 for none.
int LowestDigit(uint16_t selection) {
    // The zero test comes first because countr_zero of a 16-bit zero is 16, which would give digit
    // 17. A selection of 36 has bits 2 and 5 set and gives 3.
    return selection == 0 ? 0 : std::countr_zero(selection) + 1;
}

int NextDigit(int digit) {
    // Wraps around, so 9 is followed by 1, and 0 (no digit) also leads to 1.
    return digit % 9 + 1;
}

} // namespace

// Returns the first hint of the type in list order, or null. The pointer is the list's own entry,
// so read it before the list is cleared.
Hint* GameFlow::FindHint(int32_t type) {
    HintList& list = HintList::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i)->Type() == type) {
            return list.At(i);
        }
    }
    return nullptr;
}

// Returns 1 if the board took the entry and 0 if it refused. Hints are reset before the board is
// asked, so a hint that the board adds for a wrong number survives to be shown. A refused 0 only
// sounds the error.
int GameFlow::PlaceNumber(int x, int y, int digit) {
    ResetHints();
    if (m_board.SetCellByUser(x, y, digit) == 0) {
        Play(GameSound::kError);
        if (digit != 0) {
            // Shows the incorrect-number hint the board may have added.
            RefreshBoard();
        }
        return 0;
    }
    if (m_options.m_autoPencilRemove != 0 && digit != 0) {
        Board& grid = m_board.Grid();
        const uint16_t bit = static_cast<uint16_t>(1u << (digit - 1));
        // A set pencil bit is a mark not shown.
        for (int i = 0; i < 81; ++i) {
            // Only cells whose mask has the digit's bit set lose the mark; elsewhere the player's
            // marks stay as they were. For digit 5 the bit is 16.
            grid.m_pencil[i] |= static_cast<uint16_t>(grid.m_masks[i] & bit);
        }
    }
    Play(GameSound::kEntry);
    CheckSolved();
    return 1;
}

int GameFlow::TogglePencilMark(int x, int y, int digit, bool sound) {
    if (sound) {
        Play(GameSound::kEntry);
    }
    // A reference, so the changes below go straight into the board. The index runs over 0..80 for
    // x and y in 0..8.
    uint16_t& pencil = m_board.Grid().m_pencil[x * 9 + y];
    int shown = 0;
    if (digit >= 1 && digit <= 9) {
        pencil ^= static_cast<uint16_t>(1u << (digit - 1));
        // Tested after the flip, where a clear bit means shown. With pencil at 511, digit 3 flips
        // bit 2, leaving 507, and the result is 1.
        shown = (pencil >> (digit - 1) & 1) == 0 ? 1 : 0;
    } else {
        // Any digit outside 1..9 hides all nine marks of the cell, and the result stays 0.
        pencil = 511;
    }
    m_screen.RefreshCell(x, y);
    return shown;
}

int GameFlow::ToggleCellColour(int x, int y, int colour, bool sound) {
    // The entry effect plays whatever sound says.
    static_cast<void>(sound);
    Play(GameSound::kEntry);
    CellState& cell = g_cellStates[x * 9 + y];
    // Choosing the colour the cell already has takes it off again.
    cell.m_colour = static_cast<int16_t>(cell.m_colour == colour ? 0 : colour);
    m_screen.ShowCellColour(x, y, cell.m_colour);
    return 1;
}

// The pads decide what is hinted: a value digit wins over pencil digits, and only with neither
// selected is the solver asked. With advance set, a repeated request first moves the selection to
// the following digit.
void GameFlow::ShowSubtleHint(bool advance) {
    HintList& list = HintList::Instance();
    if (advance) {
        const Hint* placed = FindHint(Hint::kPlacedNumber);
        const Hint* selected = FindHint(Hint::kSelectedNumbers);
        const int valueDigit = LowestDigit(m_screen.PadSelection(valuePad));
        const uint16_t pencil = m_screen.PadSelection(pencilPad);
        // Moves on only if the hint on show is for the digit still selected. A hint number of 8
        // matches digit 9, and the selection wraps to digit 1.
        if (placed != nullptr &&
            valueDigit == static_cast<const NumberHint*>(placed)->Number() + 1) {
            m_screen.SelectOnly(valuePad, NextDigit(valueDigit) - 1);
        } else if (selected != nullptr && std::popcount(pencil) == 1) {
            const int digit = LowestDigit(pencil);
            // This hint type holds the whole pencil selection as bits, not a digit. Digit 4 alone
            // is 8; if the shown hint holds 8 too, digit 5 is selected next, otherwise 4 is kept.
            const bool same = static_cast<const NumberHint*>(selected)->Number() == pencil;
            m_screen.SelectOnly(pencilPad, (same ? NextDigit(digit) : digit) - 1);
        }
    }
    const Board& grid = m_board.Grid();
    // Read again, because the advance above may have changed either pad.
    const int valueDigit = LowestDigit(m_screen.PadSelection(valuePad));
    const uint16_t pencil = m_screen.PadSelection(pencilPad);
    if (valueDigit != 0) {
        ClearShownHints();
        list.Add(new NumberHint(Hint::kPlacedNumber, grid.m_values, grid.m_masks, -1, -1,
                                valueDigit - 1));
        AfterHintStep();
        return;
    }
    if (pencil != 0) {
        list.ClearKeepPencil();
        uint16_t marked[81];
        m_board.MarkedCandidateMasks(marked);
        list.Add(new NumberHint(Hint::kSelectedNumbers, grid.m_values, marked, -1, -1, pencil));
        m_screen.SetPencilSelectionFresh();
        AfterHintStep();
        return;
    }
    ClearShownHints();
    m_board.RunSolver(2);
    // The digit found is selected on the value pad, so the next request takes the value branch and
    // hints that digit.
    if (const Hint* next = FindHint(Hint::kNextNumber); next != nullptr) {
        const int digit = static_cast<const NumberHint*>(next)->Number() + 1;
        m_screen.SelectOnly(valuePad, digit - 1);
        m_screen.ClearPadSelection(colourPad);
        m_screen.ClearPadSelection(pencilPad);
    }
    AfterHintStep();
}

void GameFlow::ClearShownHints() {
    HintList::Instance().DeleteAll();
    HintList::Instance().ClearCells(true);
    m_screen.RepaintBoardView();
    RefreshToolbar();
    HintList::Instance().ClearCells(true);
    m_screen.RepaintBoardView();
}

void GameFlow::OnPadSelection(bool pencilPad) {
    const int32_t type = pencilPad ? Hint::kSelectedNumbers : Hint::kPlacedNumber;
    // The parameter hides the enumerator of the same name, so the pad has to be written with its
    // full scope.
    const PanelControl pad = pencilPad ? PanelControl::pencilPad : valuePad;
    // A pad change redraws a hint only if one of that pad's type is already on show; selecting
    // digits never starts a hint by itself.
    if (FindHint(type) == nullptr || m_screen.PadSelection(pad) == 0) {
        return;
    }
    HintList::Instance().RemoveType(type);
    // No advance here: the player has just picked the digit, and it must not move on.
    ShowSubtleHint(false);
}

void GameFlow::ShowCellHint() {
    ClearHintsForRequest();
    m_board.RunSolver(3);
    AfterHintStep();
}

void GameFlow::ShowBoxHint() {
    ClearHintsForRequest();
    m_board.RunSolver(5);
    AfterHintStep();
}

void GameFlow::ShowTechniqueHints() {
    ClearHintsForRequest();
    m_board.ShowTechniqueHints();
    AfterHintStep();
}

// Unlike the other hint buttons, this one does not clear the list here before asking the board.
void GameFlow::ShowPencilHint() {
    m_board.ShowPencilHint();
    AfterHintStep();
}

void GameFlow::ClearHintsForRequest() {
    ResetHints();
    HintList::Instance().ClearCells(true);
    m_screen.RepaintBoardView();
}

bool GameFlow::SolveOneStep() {
    ClearHintsForRequest();
    const bool found = m_board.RunSolver(4);
    AfterHintStep();
    return found;
}

// Only an empty cell outside edit mode is solved, but the rest runs in every case: even a tap on a
// filled cell ends timing and scoring.
void GameFlow::SolveCell(int x, int y) {
    Board& grid = m_board.Grid();
    if (grid.m_values[x * 9 + y] == 0 && m_play.m_editMode == 0) {
        HintSolver solver;
        solver.SetGreaterLessOption(&m_options.m_greaterLess);
        solver.SetPresenter(this);
        solver.RequestCellHint(x, y, grid, &m_board.History(), false, 4);
    }
    grid.RebuildMasks();
    StopScoring();
    StopTimer();
    RefreshCandidates(true);
    RefreshScrambleCells();
    RefreshBoard();
    RefreshToolbar();
    CheckSolved();
}

void GameFlow::StepHistoryAtCell(int x, int y) {
    m_board.History().StepAtCell(m_board, x, y);
    CheckSolved();
}

// Common end of the hint requests. Hints are applied here with colours, which RefreshBoard alone
// would not ask for. The chime sounds whether or not a hint was found.
void GameFlow::AfterHintStep() {
    RefreshCandidates(true);
    RefreshBoard();
    RefreshToolbar();
    m_screen.RepaintBoardView();
    Play(GameSound::kChime);
}
