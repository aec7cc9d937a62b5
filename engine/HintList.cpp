// The hint list: applying the hints, and the filters the hint requests cut it down with.
#include "engine/HintList.h"

#include "engine/BoxHint.h"
#include "engine/CellHint.h"
#include "engine/CellState.h"
#include "engine/NRuleHint.h"
#include "engine/NumberHint.h"

// Holds the current hints and puts their marks on the shared cell records. ApplyAll clears the
// records, drops hints the current placement made moot, and then lets the rest mark in two passes.
// The filters cut the same list down by mode, option or type; they walk from the end, so a removal
// shifts only entries already visited. The placement fields are shared state: FindPlacement fills
// them from the first placement hint and DropIrrelevant reads them.
HintList& HintList::Instance() {
    static HintList list;
    return list;
}

void HintList::ClearCells(bool alsoColour) {
    for (CellState& cell : g_cellStates) {
        cell.Clear(alsoColour);
    }
}

void HintList::ApplyAll(bool alsoColour) {
    ClearCells(alsoColour);
    DropIrrelevant();
    // The eliminations of the whole list are reddened before the first Show, so a Show works on
    // records that already carry the red marks of later hints too.
    for (Hint* hint : m_hints) {
        hint->MarkEliminations(true);
    }
    for (Hint* hint : m_hints) {
        hint->Show(nullptr);
    }
}

void HintList::DropIrrelevant() {
    // The result can be ignored: without a placement hint the fields keep the last placement
    // found, and the hints are tested against that.
    FindPlacement();
    for (int i = m_hints.Count() - 1; i >= 0; --i) {
        Hint* hint = m_hints.GetAt(i);
        if (hint->Type() != Hint::kPencil &&
            !hint->IsRelevant(m_placementX, m_placementY, m_placementNumber)) {
            m_hints.RemoveAt(i);
        }
    }
}

void HintList::FilterByMode(int mode) {
    switch (mode) {
    case 2:
        ReplaceFirstPlacement(false);
        break;
    case 3:
        for (int i = m_hints.Count() - 1; i >= 0; --i) {
            Hint* hint = m_hints.GetAt(i);
            if (hint->Type() == Hint::kCell) {
                static_cast<CellHint*>(hint)->HideTechnique();
            } else {
                m_hints.RemoveAt(i);
            }
        }
        break;
    case 5:
        ReplaceFirstPlacement(true);
        break;
    case 6:
        for (int i = m_hints.Count() - 1; i >= 0; --i) {
            const int32_t type = m_hints.GetAt(i)->Type();
            // The range leans on the numeric order of Hint::Type: 5, 6 and 7 stay, and 13 lies
            // outside it and is tested by itself. Renumbering the enum would change what mode 6
            // keeps.
            if (!(type >= Hint::kProjection && type <= Hint::kXYWing) && type != Hint::kColours) {
                m_hints.RemoveAt(i);
            }
        }
        break;
    default:
        break;
    }
}

void HintList::ReplaceFirstPlacement(bool box) {
    for (int i = m_hints.Count() - 1; i >= 0; --i) {
        if (m_hints.GetAt(i)->Type() != Hint::kCell) {
            m_hints.RemoveAt(i);
        }
    }
    if (m_hints.Count() == 0) {
        return;
    }
    // The cast holds because the loop above left only kCell hints.
    CellHint* first = static_cast<CellHint*>(m_hints.GetAt(0));
    if (box) {
        m_hints.Add(
            new BoxHint(first->Values(), first->Masks(), first->X(), first->Y(), first->Number()));
    } else {
        m_hints.Add(new NumberHint(Hint::kNextNumber, first->Values(), first->Masks(), first->X(),
                                   first->Y(), first->Number()));
    }
    // Removed last, because the new hint is built from its values, masks and cell. The replacement
    // goes to the end of the list: placements A, B become B, then the hint made from A.
    Remove(first);
}

bool HintList::FindPlacement() {
    for (Hint* hint : m_hints) {
        if (hint->Type() == Hint::kCell) {
            const CellHint* placement = static_cast<const CellHint*>(hint);
            m_placementX = static_cast<int16_t>(placement->X());
            m_placementY = static_cast<int16_t>(placement->Y());
            m_placementNumber = static_cast<int16_t>(placement->Number());
            return true;
        }
    }
    return false;
}

void HintList::FilterByOptions(const HintSwitches& switches) {
    for (int i = m_hints.Count() - 1; i >= 0; --i) {
        Hint* hint = m_hints.GetAt(i);
        int key;
        switch (hint->Type()) {
        case Hint::kProjection:
            key = HintSwitches::kProjection;
            break;
        case Hint::kNRule: {
            const int count = static_cast<NRuleHint*>(hint)->NumberCount();
            // A count other than 2 or 3 falls under the quads switch, so 5 numbers are governed by
            // it as well.
            key = count == 2   ? HintSwitches::kPairs
                  : count == 3 ? HintSwitches::kTriples
                               : HintSwitches::kQuads;
            break;
        }
        case Hint::kXWing:
            key = HintSwitches::kXWing;
            break;
        case Hint::kXYWing:
            key = HintSwitches::kXYWing;
            break;
        case Hint::kSwordfish:
            key = HintSwitches::kSwordfish;
            break;
        case Hint::kJellyfish:
            key = HintSwitches::kJellyfish;
            break;
        case Hint::kColours:
            key = HintSwitches::kColours;
            break;
        default:
            // Continues the loop, not the switch: a hint without a switch of its own, such as a
            // placement, stays, and key is not read unset.
            continue;
        }
        if (!switches.m_on[key]) {
            m_hints.RemoveAt(i);
        }
    }
}

void HintList::RemoveType(int32_t type) {
    for (int i = m_hints.Count() - 1; i >= 0; --i) {
        if (m_hints.GetAt(i)->Type() == type) {
            m_hints.RemoveAt(i);
        }
    }
}

void HintList::ClearKeepPencil() {
    for (int i = m_hints.Count() - 1; i >= 0; --i) {
        if (m_hints.GetAt(i)->Type() != Hint::kPencil) {
            m_hints.RemoveAt(i);
        }
    }
}
