// BoardStatsScreen: the modal dialog that rates the board being played and shows how: one tab
// page "Statistics" with a table of technique counts, the level letter under "How hard?", and
// the board's description on a band in the colour of its level. Its launcher builds it each
// time it is shown and deletes it when it is hidden; every show rates the board afresh.
//
// Isolations are shown in eighths, rounded up: the solver counts each one once per candidate
// it isolates. The greater/less counters are not shown.
#pragma once

#include "framework/CVxFrameDialog.h"

#include <array>

class CVxFrameGrid;
class CVxFrameLabel;
class CVxFrameSkinButton;
class CVxFrameTab;
class CVxFrameTabView;
class EventArgs;
class GameFlow;
class RatingRecord;

class BoardStatsScreen : public CVxFrameDialog {
public:
    static constexpr int kRows = 8;

    BoardStatsScreen(const CVxFrameDialogParams& params, GameFlow& flow);
    ~BoardStatsScreen() override;

    // A centred label on a light grey background, placed in the grid's cell when there is one.
    virtual CVxFrameLabel* AddGridLabel(CVxFrameGrid* grid, int column, int row,
                                        const char16_t* text);
    virtual CVxFrameGrid* CreateGrid();
    virtual CVxFrameLabel* CreateDescriptionLabel();
    virtual CVxFrameLabel* CreateLabel(const char16_t* text, bool centred);
    virtual CVxFrameTab* CreateTab(const char16_t* title);
    virtual CVxFrameTabView* CreateTabView();
    // The board's description on the band of its level's colour.
    virtual void ShowDescription();
    // Rates the board's current values in the variant of the options and shows the counts.
    virtual void ShowRating();
    // Hides the screen and applies the sound option, which redraws the board information.
    virtual void OnOk(const EventArgs& args);

    // The rating's counts and its level letter in the table.
    void ShowCounts(RatingRecord& rating);

    CVxFrameSkinButton* OkButton() const { return m_ok; }
    CVxFrameTabView* TabView() const { return m_tabView; }
    CVxFrameTab* Page() const { return m_page; }
    CVxFrameGrid* Grid() const { return m_grid; }
    CVxFrameLabel* Description() const { return m_description; }
    // The value cells: column 1 (left) or 4 (right), row 0 to 7.
    CVxFrameLabel* Value(int column, int row) const;
    // The technique names: 0 to 7 the left column, 8 to 15 the right.
    CVxFrameLabel* Name(int index) const { return m_names[index]; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void FitNames();
    void FitDescription();

    GameFlow& m_flow;
    CVxFrameSkinButton* m_ok = nullptr;
    CVxFrameTabView* m_tabView = nullptr;
    CVxFrameTab* m_page = nullptr;
    CVxFrameGrid* m_grid = nullptr;
    CVxFrameLabel* m_description = nullptr;
    std::array<CVxFrameLabel*, kRows> m_leftValues{};
    std::array<CVxFrameLabel*, kRows> m_rightValues{};
    // The technique names, left column then right.
    std::array<CVxFrameLabel*, 2 * kRows> m_names{};
};
