// The cell display record: what each clearing operation keeps, and the shown number's text.
#include "engine/CellState.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A field left at zero here would look cleared whether or not an operation had touched it, so a
// field added to the record needs a line here too.
void FillEveryField(CellState& c) {
    c.m_given = 1;
    c.m_number = 4;
    c.m_displayState = CellState::kSubset;
    c.m_drawFlags = 0x1ff;
    c.m_colour = 6;
    c.m_pencil = 0x12;
    c.m_highlighted = 0x34;
    c.m_redOther = 0x56;
    c.m_redCurrent = 0x78;
    c.m_tier = 14;
    c.m_points = 300;
}

// Colour, tier and points are left out because the clearing operations differ in whether they keep
// them; the tests check those three on their own.
bool MarksClear(const CellState& c) {
    return c.m_given == 0 && c.m_number == 0 && c.m_displayState == 0 && c.m_drawFlags == 0 &&
           c.m_pencil == 0 && c.m_highlighted == 0 && c.m_redOther == 0 && c.m_redCurrent == 0;
}

TEST(CellState, ClearingOperationsKeepWhatTheySay) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*op)(CellState&);
        bool marksClear;
        int colour;
        int tier, points;
    };
    const Case cases[] = {
        {"Clear(false) keeps colour and score", [](CellState& c) { c.Clear(false); }, true, 6, 14,
         300},
        {"Clear(true) keeps the score", [](CellState& c) { c.Clear(true); }, true, 0, 14, 300},
        {"ClearScore keeps the marks", [](CellState& c) { c.ClearScore(); }, false, 6, 0, 0},
        {"Reset clears everything", [](CellState& c) { c.Reset(); }, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CellState cell;
        FillEveryField(cell);
        c.op(cell);
        EXPECT_EQ(MarksClear(cell), c.marksClear) << c.name;
        EXPECT_EQ(cell.m_colour, c.colour) << c.name;
        EXPECT_EQ(cell.m_tier, c.tier) << c.name;
        EXPECT_EQ(cell.m_points, c.points) << c.name;
    }
}

TEST(CellState, NewRecordsAreBlank) {
    const CellState fresh;
    EXPECT_TRUE(MarksClear(fresh));
    EXPECT_EQ(fresh.m_colour, 0);
    EXPECT_EQ(fresh.m_tier, 0);
    EXPECT_EQ(fresh.m_points, 0);
    // The global records are shared by the whole program, so this holds only while nothing that
    // ran earlier has written to them.
    for (const CellState& global : g_cellStates) {
        EXPECT_TRUE(MarksClear(global));
    }
}

TEST(CellState, ValueTextIsTheShownDigitOrNothing) {
    const struct {
        int number;
        std::u16string text;
    } cases[] = {{7, u"7"}, {1, u"1"}, {9, u"9"}, {0, u""}};
    for (const auto& c : cases) {
        CellState cell;
        cell.m_number = static_cast<int16_t>(c.number);
        // The text starts with contents so that a number of 0 has to empty it, and a digit has to
        // replace it and not be appended.
        String out(u"stale");
        cell.ValueText(out);
        EXPECT_EQ(out.Length(), static_cast<int>(c.text.size())) << c.number;
        if (!c.text.empty()) {
            EXPECT_TRUE(out.Equals(c.text.c_str())) << c.number;
        }
    }
}

} // namespace
