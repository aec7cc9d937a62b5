// BoardStatsScreen: the table, the rating run that fills it, the description band and the
// layout.
#include "game/screens/BoardStatsScreen.h"

#include "engine/HintSolver.h"
#include "engine/PuzzleDescriptor.h"
#include "engine/RatingRecord.h"
#include "foundation/MemberDelegate.h"
#include "foundation/String.h"
#include "framework/CVxFrameGrid.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameTab.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabView.h"
#include "framework/CVxTheme.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/Options.h"
#include "media/Graphics.h"

#include <cstdint>

namespace {

constexpr int kPageOpacity = 180;
constexpr int kDescriptionOpacity = 200;
constexpr uint32_t kCellColour = 0xDCDCDC;
constexpr uint32_t kDescriptionColour = 0xFFFFFF;
// 240 x 320 sizes; every one doubles on hi-res screens.
constexpr int kStripHeight = 17;

// A label's text that does not fit its rectangle with the theme's margin each side drops to the
// theme's small font.
void FitWithMargins(const CVxTheme& theme, CVxFrameLabel& label) {
    const Rect& r = label.GetRect();
    const int room = r.right - r.left - 2 * theme.TextMargin();
    if (label.Style().m_font.TextWidth(label.Text()) > room) {
        label.Style().m_font.SetFont(theme.SmallBlackFont());
    }
}

constexpr const char16_t* kLeftNames[BoardStatsScreen::kRows] = {
    u"Cells",      u"Singles",    u"Eliminations", u"Projections",
    u"Isolations", u"Reductions", u"Pairs",        u"Triples"};
constexpr const char16_t* kRightNames[BoardStatsScreen::kRows] = {
    u"Rating", u"Quad+", u"XWing", u"Swordfish", u"Jellyfish", u"XYWing", u"Colours", u"Unsolved"};

bool HiRes() {
    return Graphics::Instance().Screen().IsHiRes();
}

void ShowNumber(CVxFrameLabel* label, int value) {
    label->Text().SetNumber(value, 0);
    label->Invalidate();
}

} // namespace

BoardStatsScreen::BoardStatsScreen(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow) {
    Handler* onOk = CreateHandler(
        u"", u"", new MemberDelegate<BoardStatsScreen>(this, &BoardStatsScreen::OnOk));
    m_ok = CreateSkinButton(u"OK", CVxTheme::DialogButtonSkin(), this);
    m_tabView = CreateTabView();
    m_page = CreateTab(u"Statistics");
    m_tabView->AddPage(m_page);
    m_grid = CreateGrid();
    m_description = CreateDescriptionLabel();
    m_page->AddChild(m_grid);
    m_page->AddChild(m_description);
    m_ok->ClickSignal()->Connect(onOk);
}

BoardStatsScreen::~BoardStatsScreen() = default;

CVxFrameLabel* BoardStatsScreen::AddGridLabel(CVxFrameGrid* grid, int column, int row,
                                              const char16_t* text) {
    CVxFrameLabel* label = CreateLabel(text, true);
    label->Style().m_backgroundShown = true;
    label->Style().m_backgroundColour = kCellColour;
    if (grid->GridParams().SetCell(column, row, label)) {
        grid->AddChild(label);
    } else {
        delete label;
        label = nullptr;
    }
    return label;
}

CVxFrameGrid* BoardStatsScreen::CreateGrid() {
    CVxFrameGridParams params;
    params.m_columns = 5;
    params.m_rows = kRows;
    params.m_columnPercents = {37, 12, 2, 37, 12};
    params.m_rowPercents.assign(kRows, 12);
    params.m_inset = HiRes() ? 2 : 1;
    params.m_showLines = false;
    auto* grid = new CVxFrameGrid(params);
    for (int row = 0; row < kRows; ++row) {
        m_names[row] = AddGridLabel(grid, 0, row, kLeftNames[row]);
        m_leftValues[row] = AddGridLabel(grid, 1, row, u"0");
        m_names[kRows + row] = AddGridLabel(grid, 3, row, kRightNames[row]);
        m_rightValues[row] = AddGridLabel(grid, 4, row, row == 0 ? u"How hard?" : u"0");
    }
    return grid;
}

CVxFrameLabel* BoardStatsScreen::CreateDescriptionLabel() {
    CVxFrameLabel* label = CreateLabel(u"0134M", true);
    CVxLabelStyle& style = label->Style();
    style.m_backgroundShown = true;
    style.m_backgroundColour = kDescriptionColour;
    style.m_backgroundOpacity = kDescriptionOpacity;
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        style.m_font.SetFont(theme->TextFont());
    }
    return label;
}

CVxFrameLabel* BoardStatsScreen::CreateLabel(const char16_t* text, bool centred) {
    CVxFrameLabelParams params;
    params.m_text.Set(text);
    params.m_centred = centred;
    return new CVxFrameLabel(params);
}

CVxFrameTab* BoardStatsScreen::CreateTab(const char16_t* title) {
    CVxFrameTabParams params;
    params.m_text.Set(title);
    auto* page = new CVxFrameTab(params);
    page->Style().m_backgroundOpacity = kPageOpacity;
    return page;
}

CVxFrameTabView* BoardStatsScreen::CreateTabView() {
    auto* view = new CVxFrameTabView(CVxFrameParams{});
    view->SetStripHeight(kStripHeight * (HiRes() ? 2 : 1));
    AddChild(view);
    return view;
}

CVxFrameLabel* BoardStatsScreen::Value(int column, int row) const {
    if (row < 0 || row >= kRows) {
        return nullptr;
    }
    return column == 1 ? m_leftValues[row] : column == 4 ? m_rightValues[row] : nullptr;
}

void BoardStatsScreen::ShowDescription() {
    uint32_t colour = kDescriptionColour;
    m_flow.TheBoard().Descriptor().Describe(m_description->Text(), colour);
    m_description->Style().m_backgroundColour = colour;
    m_description->Style().m_backgroundOpacity = kDescriptionOpacity;
    FitDescription();
    m_description->Invalidate();
}

// A stack solver on the UI thread's shared context: the generator's worker has its own.
void BoardStatsScreen::ShowRating() {
    HintSolver solver;
    solver.SetGreaterLessOption(&m_flow.TheOptions().m_greaterLess);
    RatingRecord rating;
    solver.RateBoard(m_flow.TheBoard().Grid(), rating);
    ShowCounts(rating);
}

void BoardStatsScreen::ShowCounts(RatingRecord& rating) {
    const int left[kRows] = {rating.m_cells,
                             rating.m_singles,
                             rating.m_eliminations,
                             rating.m_projections,
                             (rating.m_isolations + 7) / 8,
                             rating.m_reductions,
                             rating.m_pairs,
                             rating.m_triples};
    const int right[kRows] = {0,
                              rating.m_quadPlus,
                              rating.m_xWing,
                              rating.m_swordfish,
                              rating.m_jellyfish,
                              rating.m_xyWing,
                              rating.m_colours,
                              rating.m_unsolved};
    for (int row = 0; row < kRows; ++row) {
        ShowNumber(m_leftValues[row], left[row]);
        if (row > 0) {
            ShowNumber(m_rightValues[row], right[row]);
        }
    }
    m_rightValues[0]->Text().Set(rating.LevelLetter(m_flow.TheOptions().m_greaterLess != 0));
    m_rightValues[0]->Invalidate();
}

void BoardStatsScreen::OnOk(const EventArgs&) {
    SetVisible(false);
    m_flow.ApplySoundOption();
}

int BoardStatsScreen::OnVisibleChange(bool visible) {
    if (visible && !IsVisible()) {
        ShowRating();
        ShowDescription();
        SwitchFocus(m_tabView->FirstTabButton());
    } else if (!visible && IsVisible()) {
        RestoreFocus();
    }
    return 1;
}

// Sizes are for 240 x 320 screens and double on hi-res ones, but for the description band's
// inset (6, 11) and height (30, 59).
void BoardStatsScreen::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const bool hiRes = HiRes();
    const int s = hiRes ? 2 : 1;
    const int w = m_ok->Style().m_buttonWidth;
    const int h = m_ok->Style().m_buttonHeight;
    const int m = 5 * s;
    int strip = 22 * s;
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        strip = theme->TabbedView().m_stripHeight;
    }
    const int okLeft = left + (right - left - w) / 2;
    m_ok->SetBounds(okLeft, bottom - m - h, okLeft + w, bottom - m);
    const int d = bottom - h - 10 * s;
    m_tabView->SetBounds(left + m, top + m, right - m, d);
    const Rect& view = m_tabView->GetRect();
    const int inset = hiRes ? 11 : 6;
    m_description->SetBounds(view.left + inset, view.top + inset, view.right - inset,
                             view.top + (hiRes ? 59 : 30));
    const int band = 30 * s;
    m_grid->SetBounds(left + 2 * m, top + 2 * m + band, right - 2 * m, d - m - strip);
    FitNames();
    FitDescription();
}

// "Eliminations" fills its cell in the label font on 240 x 320; a name that does not fit with
// the theme's margin each side drops to the theme's small font rather than touch the cell's
// edges or lose its first and last letters.
void BoardStatsScreen::FitNames() {
    const CVxTheme* theme = CVxTheme::Instance();
    if (theme == nullptr) {
        return;
    }
    for (CVxFrameLabel* name : m_names) {
        if (name == nullptr) {
            continue;
        }
        FitWithMargins(*theme, *name);
    }
}

// The band is 219 pixels wide on a 240-wide screen, and "V2.00 / Regular / 000000 / NS / NP"
// 230 in the text font: a description that does not fit with the theme's margin each side
// drops to the theme's small font, as a name in the table does.
void BoardStatsScreen::FitDescription() {
    const CVxTheme* theme = CVxTheme::Instance();
    if (theme == nullptr) {
        return;
    }
    // The text changes with every board: it starts over in the text font.
    m_description->Style().m_font.SetFont(theme->TextFont());
    FitWithMargins(*theme, *m_description);
}
