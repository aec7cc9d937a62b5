// The step browser over a solve-a-step request on a known board: it opens on the oldest step,
// ">" walks towards the placement and stops there, "<" walks back, each step shows its hint's
// text with its eliminations in the current red and the older steps' in the other red, and "OK"
// brings back the marks of all hints. With one hint or none it shows no arrows and draws safely.
#include "ScreenBench.h"

#include "GameFlowTestSupport.h"
#include "engine/BacktrackSolver.h"
#include "engine/Board.h"
#include "engine/CellState.h"
#include "engine/HintList.h"
#include "engine/HintSolver.h"
#include "engine/IncorrectHint.h"
#include "engine/NRuleHint.h"
#include "engine/ProjectionHint.h"
#include "engine/StepNode.h"
#include "foundation/String.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameSlider.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTextPainter.h"
#include "game/screens/StepBrowser.h"
#include "media/TextLayout.h"
#include "tests/support/NarrowText.h"
#include "tests/support/PaperFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::FlowFixture;
using gametest::ScreenBench;

// Several techniques lead to its first placement.
const std::string kTechniques =
    "050083017000100400304005608000030009090824500006000070009000050007290086103607204";

Board MakeBoard(const std::string& rows) {
    Board board;
    for (int i = 0; i < 81; ++i) {
        const char c = rows[static_cast<std::size_t>(i)];
        board.m_values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c - '0');
    }
    CandidateGrid grid{};
    std::copy(board.m_values, board.m_values + 81, grid.m_values);
    grid.RebuildMasks();
    std::copy(grid.m_masks, grid.m_masks + 81, board.m_masks);
    int count = 0;
    BacktrackSolver::SolveGrid(board.m_solution, board.m_values, board.m_glKeys, board.m_glGroups,
                               false, false, &count, 1);
    return board;
}

std::u16string Source(CVxFrameText* text) {
    const String& s = text->GetSourceText();
    return s.Buffer() != nullptr ? std::u16string(s.Buffer()) : std::u16string();
}

struct Reds {
    std::vector<uint16_t> current;
    std::vector<uint16_t> other;
    bool operator==(const Reds&) const = default;
};

Reds ReadReds() {
    Reds reds;
    for (const CellState& cell : g_cellStates) {
        reds.current.push_back(cell.m_redCurrent);
        reds.other.push_back(cell.m_redOther);
    }
    return reds;
}

// The captions' black ink, over the light buttons and the white panel.
bool Dark(std::uint16_t pixel) {
    const int r = (pixel >> 11) & 31;
    const int g = (pixel >> 5) & 63;
    const int b = pixel & 31;
    return r < 12 && g < 24 && b < 12;
}

bool Any(const std::vector<uint16_t>& masks) {
    for (uint16_t mask : masks) {
        if (mask != 0) {
            return true;
        }
    }
    return false;
}

class StepBrowserTest : public ScreenBench {
public:
    void SetUp() override {
        ScreenBench::SetUp();
        flow = std::make_unique<FlowFixture>();
        StartAt(240, 320);
    }
    // The browser where the control panel puts it over the board, on a screen of that size.
    void StartAt(int width, int height) {
        const int s = width >= 480 ? 2 : 1;
        Start(
            [this] {
                CVxFrameParams params;
                params.m_notStylusTarget = true;
                auto* root = new CVxFrame(params);
                CVxFrameDialogParams record;
                record.m_modal = true;
                record.m_visible = false;
                browser = new StepBrowser(record, flow->flow);
                browser->DialogStyle().m_backgroundOpacity = 230;
                root->AddChild(browser);
                return root;
            },
            width, height);
        browser->SetBounds(0, 18 * s, 241 * s, 258 * s);
        Settle();
    }
    void TearDown() override {
        ScreenBench::TearDown();
        HintList::Instance().DeleteAll();
        flow.reset();
    }
    // A solve-a-step request on the board: its chain of steps, newest first.
    void Request(const std::string& rows) {
        const Board board = MakeBoard(rows);
        SolverContext context;
        HintSolver solver(context);
        ASSERT_TRUE(solver.RequestHint(4, board, nullptr));
    }
    // The marks the hint list gives with every hint applied, as after a change of the board.
    static Reds AllHints() {
        HintList::Instance().ApplyAll(true);
        return ReadReds();
    }
    // The reds one hint makes alone, the current red for its eliminations.
    static Reds Alone(int index) {
        HintList::Instance().ClearCells(true);
        Hint* hint = HintList::Instance().At(index);
        hint->MarkEliminations(true);
        hint->Show(nullptr);
        return ReadReds();
    }

    std::unique_ptr<FlowFixture> flow;
    StepBrowser* browser = nullptr;
};

TEST_F(StepBrowserTest, WalksTheStepsWithTheirTextsAndMarks) {
    Request(kTechniques);
    HintList& hints = HintList::Instance();
    const int count = hints.Count();
    ASSERT_GE(count, 3) << "the board needs a chain of steps";

    ASSERT_EQ(Hint::kCell, hints.At(0)->Type()) << "the placement is the newest step";
    std::vector<std::u16string> texts;
    std::vector<Reds> alone;
    for (int i = 0; i < count; ++i) {
        String text;
        hints.At(i)->Show(&text);
        texts.emplace_back(text.Buffer() != nullptr ? text.Buffer() : u"");
        alone.push_back(Alone(i));
    }
    const Reds all = AllHints();

    browser->SetSteps(count);
    browser->SetVisible(true);
    EXPECT_EQ(browser->OkButton(), CVxFrame::Focused());
    // Forward from the oldest to the placement, then back again.
    std::vector<int> walk;
    for (int i = count - 1; i >= 0; --i) {
        walk.push_back(i);
    }
    for (int i = 1; i < count; ++i) {
        walk.push_back(i);
    }
    for (std::size_t step = 0; step < walk.size(); ++step) {
        const int index = walk[step];
        SCOPED_TRACE("step " + std::to_string(step) + ", hint " + std::to_string(index));
        if (step > 0) {
            TapOn(index < walk[step - 1] ? browser->NextButton() : browser->PreviousButton());
        }
        ASSERT_EQ(index, browser->Index());
        EXPECT_EQ(texts[static_cast<std::size_t>(index)], Source(browser->TextFrame()));
        const Reds shown = ReadReds();
        if (index != 0) {
            EXPECT_EQ(alone[static_cast<std::size_t>(index)].current, shown.current)
                << "this step's eliminations in the current red";
        }
        EXPECT_EQ(index < count - 1, Any(shown.other)) << "the older steps in the other red";
        EXPECT_EQ(index > 0, browser->NextButton()->IsVisible());
        EXPECT_EQ(index < count - 1, browser->PreviousButton()->IsVisible());
        EXPECT_EQ(static_cast<float>(count - 1 - index), browser->Slider()->Value());
    }
    for (int i = 0; i <= count; ++i) {
        browser->StepDown();
    }
    ASSERT_EQ(0, browser->Index()) << "\">\" went past the placement";

    flow->screen.m_repaints = 0;
    TapOn(browser->OkButton());
    EXPECT_FALSE(browser->IsVisible());
    EXPECT_EQ(all, ReadReds()) << "closing did not bring back the marks of all hints";
    EXPECT_GT(flow->screen.m_repaints, 0) << "the board view was not repainted";
}

TEST_F(StepBrowserTest, OneHintOrNoneShowsNoArrowsAndDrawsSafely) {
    const struct {
        const char* name;
        int hints;
    } cases[] = {{"one hint", 1}, {"no hint", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HintList::Instance().DeleteAll();
        if (c.hints > 0) {
            const Board& grid = flow->board.Grid();
            HintList::Instance().Add(new IncorrectHint(grid.m_values, grid.m_masks, 2, 0));
        }
        browser->SetSteps(c.hints);
        browser->SetVisible(true);
        Settle();
        EXPECT_FALSE(browser->NextButton()->IsVisible());
        EXPECT_FALSE(browser->PreviousButton()->IsVisible());
        EXPECT_EQ(c.hints == 0, Source(browser->TextFrame()).empty());
        TapOn(browser->NextButton());
        TapOn(browser->PreviousButton());
        EXPECT_EQ(c.hints - 1, browser->Index());
        browser->SetVisible(false);
        Settle();
    }
}

// An older subset keeps its marks on the cells that a later projection's formation shares with
// it, and the projection's text names those cells all the same.
TEST_F(StepBrowserTest, AStepNamesTheCellsThatAnOlderStepMarked) {
    const Board& grid = flow->board.Grid();
    const StepNode none{};
    HintList& hints = HintList::Instance();
    hints.Add(new ProjectionHint(none, grid.m_values, grid.m_masks, true, 4, 3, 2,
                                 511 - (1 << 3) - (1 << 5)));
    hints.Add(new NRuleHint(none, grid.m_values, grid.m_masks, 3, 3, 0x28, 3, 0x11));
    browser->SetSteps(2);
    browser->SetVisible(true);
    TapOn(browser->NextButton());
    ASSERT_EQ(0, browser->Index());
    EXPECT_NE(Source(browser->TextFrame()).find(u" cells (4,5)(6,5) within "), std::u16string::npos)
        << Narrow(browser->TextFrame()->GetSourceText());
    for (const int x : {3, 5}) {
        EXPECT_EQ(CellState::kSubset, g_cellStates[x * 9 + 4].m_displayState) << x;
    }
}

// Refreshed while it is open, the browser starts again from the oldest step: the slider too.
TEST_F(StepBrowserTest, SettingTheStepsAnewPutsTheSliderBackAtTheOldestStep) {
    Request(kTechniques);
    const int count = HintList::Instance().Count();
    ASSERT_GE(count, 3);
    browser->SetSteps(count);
    browser->SetVisible(true);
    browser->StepDown();
    browser->StepDown();
    ASSERT_EQ(2.0f, browser->Slider()->Value());
    browser->SetSteps(count);
    EXPECT_EQ(count - 1, browser->Index());
    EXPECT_EQ(0.0f, browser->Slider()->Value()) << "the slider still shows the step left";
}

// The buttons are 10 pixels high (20 on hi-res): each caption must lie inside its button, clear
// of the 2-pixel focus ring, and be drawn at all.
TEST_F(StepBrowserTest, EveryCaptionFitsInsideItsButtonClearOfTheFocusRing) {
    Request(kTechniques);
    for (const int width : {240, 480}) {
        SCOPED_TRACE(width);
        if (width != 240) {
            ScreenBench::TearDown();
            ScreenBench::SetUp();
            StartAt(width, width * 4 / 3);
        }
        browser->SetSteps(HintList::Instance().Count());
        browser->SetVisible(true);
        browser->StepDown();
        // The ring would hide what lies under it: the focus goes elsewhere.
        browser->GetParent()->SetFocusable(true);
        browser->GetParent()->SetFocus();
        for (CVxFrameButton* button :
             {browser->NextButton(), browser->PreviousButton(), browser->OkButton()}) {
            SCOPED_TRACE(Narrow(button->Caption()));
            ASSERT_TRUE(button->IsVisible());
            Paint();
            const Rect& r = button->GetRect();
            const Rect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
            int ink = 0;
            int astray = 0;
            // Three rows above and below: the panel's black border lies just under "OK".
            for (int y = r.top - 3; y < r.bottom + 3; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    if (!Dark(Pixel(x, y))) {
                        continue;
                    }
                    const bool in = x >= inside.left && x < inside.right && y >= inside.top &&
                                    y < inside.bottom;
                    ink += in ? 1 : 0;
                    astray += in ? 0 : 1;
                }
            }
            EXPECT_GT(ink, 4) << "the caption is not drawn";
            EXPECT_EQ(0, astray) << "the caption reaches the focus ring or beyond its button";
        }
    }
}

// The browser lies over the control panel: neither its buttons nor the ticking clock may show
// through the browser or its text, in portrait and beside the board.
TEST_F(StepBrowserTest, NothingOfTheFramesBelowShowsThroughTheBrowser) {
    Request(kTechniques);
    for (const int width : {240, 320}) {
        SCOPED_TRACE(width);
        const int height = width == 240 ? 320 : 240;
        if (width != 240) {
            ScreenBench::TearDown();
            ScreenBench::SetUp();
            StartAt(width, height);
            browser->SetBounds(240, 0, 320, 240);
        }
        auto* paper = new PaperFrame;
        browser->GetParent()->InsertChild(paper, 0);
        paper->SetBounds(0, 0, width, height);
        browser->SetSteps(HintList::Instance().Count());
        browser->SetVisible(true);
        Settle();
        const Rect r = browser->GetRect();
        std::vector<std::uint16_t> seen[2];
        const std::uint16_t colours[2] = {0xF800, 0x07E0};
        for (int i = 0; i < 2; ++i) {
            paper->colour = colours[i];
            Paint();
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    seen[i].push_back(Pixel(x, y));
                }
            }
        }
        int through = 0;
        for (std::size_t p = 0; p < seen[0].size(); ++p) {
            through += seen[0][p] != seen[1][p] ? 1 : 0;
        }
        EXPECT_EQ(0, through) << "pixels of the frame below show through";
    }
}

// Beside the board on a landscape screen the text column is narrow: a hint's longest word,
// which no line break can split, must still fit it whole.
TEST_F(StepBrowserTest, OnLandscapeScreensTheLongestHintWordFitsTheText) {
    for (const int width : {320, 640}) {
        SCOPED_TRACE(width);
        ScreenBench::TearDown();
        ScreenBench::SetUp();
        StartAt(width, width * 3 / 4);
        const int s = width >= 480 ? 2 : 1;
        browser->SetBounds(240 * s, 0, 320 * s, 240 * s);
        browser->SetSteps(0);
        browser->SetVisible(true);
        Settle();
        TextLayout& layout = browser->TextFrame()->GetLayout();
        CVxTextPainter painter;
        painter.SetFont(layout.Font());
        const int room = layout.View().right - layout.View().left - 2 * layout.SideRoom();
        for (const char16_t* word : {u"ELIMINATION:", u"PROJECTION:", u"GL INDIRECT:"}) {
            SCOPED_TRACE(Narrow(String(word)));
            const int wide = painter.TextWidth(String(word));
            EXPECT_GT(wide, 0);
            EXPECT_LE(wide, room) << "cut off at the column's edge";
        }
    }
}

} // namespace
