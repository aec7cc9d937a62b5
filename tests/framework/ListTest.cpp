// The list and the file list: the rows' layout and scrolling, selection by the stylus and by
// code, removal and clearing (nothing of the old rows survives them), what a list paints, and
// the file list over a scratch folder.
#include "ControlHarness.h"
#include "FrameProbe.h"

#include "framework/CVxFrameFileList.h"
#include "framework/CVxFrameFileListItem.h"
#include "framework/CVxFrameList.h"
#include "framework/CVxFrameScrollBar.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list's rectangle in every test: 100 pixels high, and a scroll bar 8 pixels thick.
constexpr Rect kListRect{20, 40, 140, 140};
constexpr int kBarThickness = 8;

std::string Narrow(const String& text) {
    std::string out;
    for (int i = 0; i < text.Length(); ++i) {
        out += static_cast<char>(text.Buffer()[i]);
    }
    return out;
}

// A test has to call List, or FileList in the derived fixture, before the helpers that add rows,
// drag the bar or collect texts: they work on the list member, which is null until then.
class ListTest : public ControlHarness {
protected:
    CVxFrameList* List(bool singleSelect = true) {
        CVxFrameListParams params;
        params.m_scrollBar = true;
        params.m_singleSelect = singleSelect;
        list = Add(new CVxFrameList(params), kListRect);
        list->ScrollBar()->Style().m_thickness = kBarThickness;
        // The thickness is changed after Add has placed the list, so the layout is run again for
        // the bar to take its 8 pixels.
        list->Relayout();
        selected = std::make_unique<ChangeCounter>(list->SelectedSignal());
        deselected = std::make_unique<ChangeCounter>(list->DeselectedSignal());
        return list;
    }
    CVxFrameListitem* Row(int height, const char16_t* text = u"row") {
        CVxFrameListitemParams params;
        params.m_text.Assign(text);
        auto* item = new CVxFrameListitem(params);
        item->SetHeight(height);
        list->AddItem(item);
        return item;
    }
    void Rows(const std::vector<int>& heights) {
        for (int height : heights) {
            Row(height);
        }
    }
    // Where row i of equal rows of this height is, counting from the list's top.
    static int RowY(int index, int height) { return kListRect.top + index * height + height / 2; }
    // The thumb dragged from the top of the bar down by dy pixels.
    void DragBar(int dy) {
        Paint();
        // Five pixels in from the right edge lies inside the bar, which spans columns 131 to 138,
        // and one pixel below the thumb's top lies on the thumb, so the press takes hold of it
        // rather than of the track.
        const int x = kListRect.right - 5;
        const int y = list->ScrollBar()->ThumbRect().top + 1;
        Down(x, y);
        Move(x, y + dy);
        Up(x, y + dy);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (CVxFrameListitem* item : list->Items()) {
            texts.push_back(Narrow(item->Text()));
        }
        return texts;
    }

    CVxFrameList* list = nullptr;
    std::unique_ptr<ChangeCounter> selected;
    std::unique_ptr<ChangeCounter> deselected;
};

// The bar's maximum is the sum of the row heights. 50 + 30 + 21 = 101 is one more than the list's
// 100 pixels and brings the bar up, while five rows of 20 come to exactly 100 and do not.
TEST_F(ListTest, RowsStackFromTheTopAndTheScrollBarShowsOnlyWhenTheyOverflow) {
    const struct {
        const char* name;
        std::vector<int> heights;
        bool barShown;
        float barMax;
    } cases[] = {
        {"no rows", {}, false, 0},
        {"three short rows", {16, 16, 16}, false, 48},
        {"rows that fill the list exactly", {20, 20, 20, 20, 20}, false, 100},
        {"ten rows of 16 overflow", std::vector<int>(10, 16), true, 160},
        {"mixed heights overflow by one pixel", {50, 30, 21}, true, 101},
    };
    for (const auto& c : cases) {
        top->DeleteChildren();
        List();
        Rows(c.heights);
        EXPECT_EQ(0.0f, list->ScrollOffset()) << c.name;
        CVxFrameScrollBar* bar = list->ScrollBar();
        EXPECT_EQ(c.barShown, bar->IsNeeded()) << c.name;
        EXPECT_EQ(c.barShown, bar->IsFocusable()) << c.name;
        EXPECT_EQ(c.barMax, bar->Max()) << c.name;
        // The bar keeps one pixel clear of the list's top, right and bottom edges: {131, 41, 139,
        // 139}, 8 wide and 98 long. It has this rectangle even when it is not needed.
        EXPECT_EQ((Rect{kListRect.right - kBarThickness - 1, kListRect.top + 1, kListRect.right - 1,
                        kListRect.bottom - 1}),
                  bar->GetRect())
            << c.name;
        // Rows give up the bar's 8 columns only while it shows, so they end at 132 or at 140.
        const int rowsRight = c.barShown ? kListRect.right - kBarThickness : kListRect.right;
        int y = kListRect.top;
        for (int i = 0; i < list->Count(); ++i) {
            const int height = c.heights[i];
            EXPECT_EQ((Rect{kListRect.left, y, rowsRight, y + height}),
                      list->Items().GetAt(i)->GetRect())
                << c.name << ", row " << i;
            y += height;
        }
        EXPECT_EQ(y - kListRect.top, list->GetHeight()) << c.name;
    }
}

TEST_F(ListTest, DraggingTheScrollBarMovesTheRowsUpByTheThumbStartWithinTheRows) {
    const struct {
        const char* name;
        int rows;
        int drag;
        float offset;
    } cases[] = {
        // 20 rows of 10 pixels: 200 pixels of rows over a bar 98 pixels long.
        {"a short drag", 20, 10, -20.0f},
        {"a drag past the end stops at the last row", 20, 200, -100.0f},
        {"a drag back up stops at the first row", 20, -30, 0.0f},
    };
    // The bar's 98 pixels stand for 200 pixels of rows, so a drag of 10 moves the rows by about 10
    // * 200 / 98 = 20.4, within the 0.5 allowed around 20. The rows can move up by no more than
    // 200 - 100 = 100.
    for (const auto& c : cases) {
        top->DeleteChildren();
        List();
        Rows(std::vector<int>(c.rows, 10));
        DragBar(c.drag);
        EXPECT_NEAR(c.offset, list->ScrollOffset(), 0.5f) << c.name;
        // The cast cuts towards zero, as the rows sit on whole pixels: an offset of -20.4 moves
        // them by -20.
        const int shift = static_cast<int>(list->ScrollOffset());
        EXPECT_EQ(kListRect.top + shift, list->Items().GetAt(0)->GetRect().top) << c.name;
        EXPECT_EQ(-list->ScrollOffset(), list->ScrollBar()->ThumbStart()) << c.name;
        // Row 5 covers 50 to 59 below the top of the first row, so 55 is its middle; shifted by
        // -20 it is found at y = 40 + 55 - 20 = 75. After the longest drag the question is asked
        // at y = -5, above the list, and still finds the row, so ItemAt is not limited to the
        // visible part.
        EXPECT_EQ(list->Items().GetAt(5), list->ItemAt(50, kListRect.top + 55 + shift))
            << c.name << ": hit-testing follows the scroll";
    }
}

TEST_F(ListTest, TapsSelectARowOnlyWhenTheyStartAndEndOnIt) {
    const struct {
        const char* name;
        bool singleSelect;
        std::vector<std::pair<int, int>> taps; // rows the stylus goes down and up on
        std::vector<bool> selection;
        int selectedSignals;
    } cases[] = {
        {"a tap selects its row", true, {{1, 1}}, {false, true, false}, 1},
        {"a second tap moves the selection", true, {{1, 1}, {2, 2}}, {false, false, true}, 2},
        {"down on one row and up on another selects nothing",
         true,
         {{0, 2}},
         {false, false, false},
         0},
        {"multiple selection: taps add rows", false, {{0, 0}, {2, 2}}, {true, false, true}, 2},
        {"multiple selection: a second tap deselects",
         false,
         {{0, 0}, {0, 0}},
         {false, false, false},
         1},
    };
    for (const auto& c : cases) {
        top->DeleteChildren();
        List(c.singleSelect);
        Rows({20, 20, 20});
        for (const auto& [down, up] : c.taps) {
            Down(60, RowY(down, 20));
            Up(60, RowY(up, 20));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.selection[i], list->Items().GetAt(i)->IsSelected())
                << c.name << ", row " << i;
        }
        // In the last case the second tap takes the selection back and the count stays at 1,
        // because deselecting raises no selected signal.
        EXPECT_EQ(c.selectedSignals, selected->count) << c.name;
    }
}

TEST_F(ListTest, ATapOnTheListGoesNoFurtherThanTheList) {
    Journal journal;
    Add(new FrameProbe(journal, "behind"), kListRect);
    List();
    Rows({20, 20});
    Tap(60, RowY(0, 20));
    Tap(60, RowY(4, 20));
    EXPECT_TRUE(journal.events.empty()) << "neither a row nor the empty part below them";
    // The probe writes into the local journal, so the frames are deleted while the journal still
    // exists.
    top->DeleteChildren();
}

TEST_F(ListTest, OperationsOutsideTheRowsAnswerFalseAndChangeNothing) {
    List();
    Rows({20, 20, 20});
    // A valid selection is made first so that the refused calls have something they could disturb;
    // its own signal is then taken out of the count.
    ASSERT_TRUE(list->SelectAt(1));
    selected->count = 0;
    EXPECT_FALSE(list->SelectAt(-1));
    EXPECT_FALSE(list->SelectAt(3));
    EXPECT_FALSE(list->SelectItem(nullptr));
    EXPECT_FALSE(list->DeselectItem(nullptr));
    EXPECT_FALSE(list->ToggleItem(nullptr));
    EXPECT_FALSE(list->ClickItem(nullptr));
    EXPECT_FALSE(list->OpenItem(nullptr));
    EXPECT_FALSE(list->RemoveItem(nullptr));
    EXPECT_EQ(3, list->Count());
    EXPECT_EQ(1, list->SelectedIndex());
    EXPECT_EQ(0, selected->count);
    EXPECT_EQ(nullptr, list->ItemAt(60, kListRect.top + 61)) << "below the last row";
    EXPECT_EQ(nullptr, list->ItemAt(kListRect.right, RowY(0, 20))) << "beside the list";
}

TEST_F(ListTest, RemovingTheSelectedRowSelectsTheRowNowInItsPlace) {
    const struct {
        const char* name;
        int rows;
        int selectedRow;
        int selectedAfter; // -1: none
        int countAfter;
    } cases[] = {
        {"a middle row: the next one moves up and is selected", 4, 1, 1, 3},
        {"the last row: the new last row", 4, 3, 2, 3},
        {"the only row: an empty list with no selection", 1, 0, -1, 0},
        {"nothing selected: nothing removed", 3, -1, -1, 3},
    };
    for (const auto& c : cases) {
        top->DeleteChildren();
        List();
        Rows(std::vector<int>(c.rows, 20));
        // SelectAt refuses -1 and leaves nothing selected, which is how the last case gets its
        // state; RemoveSelectedItem must then answer false.
        list->SelectAt(c.selectedRow);
        EXPECT_EQ(c.selectedRow >= 0, list->RemoveSelectedItem()) << c.name;
        EXPECT_EQ(c.countAfter, list->Count()) << c.name;
        // Removing row 1 of 4 leaves index 1 on what was row 2. Row 3 of 4 has no successor, so
        // the selection falls back to index 2, the new last row.
        EXPECT_EQ(c.selectedAfter, list->SelectedIndex()) << c.name;
        EXPECT_EQ(c.selectedAfter < 0 ? nullptr : list->Items().GetAt(c.selectedAfter),
                  list->SelectedItem())
            << c.name;
    }
}

// Scrolled to the end with the last row selected, the rows then go in one of three ways; the
// scroll offset, the bar and the hit-testing must follow what is left.
TEST_F(ListTest, NoSelectionScrollOrRowOutlivesTheRowsItBelongedTo) {
    const struct {
        const char* name;
        void (*shrink)(CVxFrameList*);
        int countAfter;
        float offsetAfter;
        bool barAfter;
    } cases[] = {
        {"cleared", [](CVxFrameList* l) { l->DeleteAllItems(); }, 0, 0.0f, false},
        {"the selected row removed", [](CVxFrameList* l) { l->RemoveItem(l->SelectedItem()); }, 19,
         -90.0f, true},
        {"all but five removed",
         [](CVxFrameList* l) {
             while (l->Count() > 5) {
                 l->RemoveItem(l->Items().GetAt(l->Count() - 1));
             }
         },
         5, 0.0f, false},
    };
    for (const auto& c : cases) {
        top->DeleteChildren();
        List();
        Rows(std::vector<int>(20, 10));
        DragBar(200);
        ASSERT_EQ(-100.0f, list->ScrollOffset()) << c.name;
        ASSERT_TRUE(list->SelectAt(19));
        // 19 rows are 190 pixels high and can scroll by 190 - 100 = 90, so the offset of -100 has
        // to be pulled back to -90. Five rows are 50 pixels high and fit, so the offset returns to
        // 0 and the bar is no longer needed.
        c.shrink(list);
        EXPECT_EQ(c.countAfter, list->Count()) << c.name;
        EXPECT_EQ(c.offsetAfter, list->ScrollOffset()) << c.name;
        EXPECT_EQ(c.barAfter, list->ScrollBar()->IsNeeded()) << c.name;
        EXPECT_EQ(-c.offsetAfter, list->ScrollBar()->ThumbStart()) << c.name;
        EXPECT_LE(list->ScrollBar()->ThumbEnd(), list->ScrollBar()->Max()) << c.name;
        // RemoveItem on the selected row leaves no selection, unlike RemoveSelectedItem, which
        // passes it on to a neighbouring row.
        EXPECT_EQ(-1, list->SelectedIndex()) << c.name << ": the selection went with its row";
        if (c.countAfter > 0) {
            EXPECT_EQ(list->Items().GetAt(0)->GetRect().top,
                      kListRect.top + static_cast<int>(c.offsetAfter))
                << c.name;
        }
        // y = 135 is 95 pixels into the list. With the offset of -90 that is 185 pixels into the
        // rows, which is row 18, the last of 19. With five rows it lies below their 50 pixels and
        // selects nothing.
        Tap(60, kListRect.bottom - 5);
        EXPECT_EQ(c.countAfter == 19 ? 18 : -1, list->SelectedIndex())
            << c.name << ": a tap at the list's foot selects the row shown there, if any";
        Paint();
    }
}

TEST_F(ListTest, TheListPaintsItsBackgroundRowsAndBorder) {
    List();
    CVxListStyle& style = list->Style();
    style.m_backgroundShown = style.m_borderShown = true;
    style.m_backgroundColour = 0xC8C8C8;
    style.m_borderColour = 0x000000;
    // Full opacity makes the painted colours equal to the style's colours, so the cases below need
    // no blending worked out.
    style.m_backgroundOpacity = style.m_borderOpacity = 255;
    for (int i = 0; i < 3; ++i) {
        CVxListitemStyle& row = Row(20)->Style();
        row.m_backgroundShown = true;
        row.m_borderShown = false;
        row.m_backgroundColour = 0x64FFFF;
        row.m_selectedColour = 0xFF6464;
        row.m_backgroundOpacity = row.m_selectedOpacity = 255;
    }
    list->SelectAt(1);
    Paint();
    const struct {
        const char* name;
        int x, y;
        std::uint32_t colour;
    } cases[] = {
        {"a row", 60, RowY(0, 20), 0x64FFFF},
        {"the selected row", 60, RowY(1, 20), 0xFF6464},
        {"below the rows", 60, RowY(4, 20), 0xC8C8C8},
        {"the border", kListRect.left, RowY(4, 20), 0x000000},
    };
    for (const auto& c : cases) {
        // The screen is read back as 16-bit pixels, so the expected colour is reduced the same way
        // before the comparison.
        EXPECT_EQ(Image::ToRgb565(c.colour), At(c.x, c.y)) << c.name;
    }
    EXPECT_TRUE(Untouched({kListRect.left, kListRect.bottom, kListRect.right, 320}));
}

class FileListTest : public ListTest {
protected:
    // Rows take the theme's height.
    void SetUp() override {
        ListTest::SetUp();
        LoadTheme();
    }
    // Builds its list without calling List, so the selected and deselected counters stay null
    // here. Setting the list member lets inherited helpers such as Texts and DragBar work on the
    // file list.
    CVxFrameFileList* FileList(const char16_t* filter) {
        CVxFrameListParams params;
        params.m_scrollBar = true;
        params.m_singleSelect = true;
        auto* files = Add(new CVxFrameFileList(params), kListRect);
        files->ScrollBar()->Style().m_thickness = kBarThickness;
        list = files;
        files->Browse(String(u"\\Puzzles\\"), false, String(filter));
        return files;
    }
    void Touch(const std::string& name) { ScratchFolders::Write(folder() / name, "9"); }
    std::filesystem::path folder() const { return scratch.Data() / "Puzzles"; }

    ScratchFolders scratch;
};

TEST_F(FileListTest, ListsMatchingFilesInAnyCaseSortedUpperCaseFirstWithoutFolders) {
    for (const char* name :
         {"b.sdk", "B.sdk", "a.sdk", "ab.sdk", "Zeta.SDK", "notes.txt", "sdk", "c.sdk.bak"}) {
        Touch(name);
    }
    std::filesystem::create_directories(folder() / "folder.sdk");
    CVxFrameFileList* files = FileList(u"*.sdk");
    EXPECT_EQ((std::vector<std::string>{"B.sdk", "Zeta.SDK", "a.sdk", "ab.sdk", "b.sdk"}), Texts());
    auto* row = dynamic_cast<CVxFrameFileListItem*>(files->Items().GetAt(1));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("Zeta.SDK", Narrow(row->Path().Name()));
    EXPECT_EQ("\\Puzzles\\", Narrow(row->Path().Folder()));
    EXPECT_TRUE(row->Path().Exists());
    EXPECT_FALSE(row->Path().IsFolderEntry());
    EXPECT_EQ(-1, files->SelectedIndex());
}

TEST_F(FileListTest, EveryRefreshRebuildsTheRowsAndAFolderThatEmptiesLeavesNothing) {
    for (int i = 0; i < 12; ++i) {
        // Counting from 10 keeps the numbers at two digits, so the order by name is also the order
        // by number, and p21 is the last row, index 11.
        Touch("p" + std::to_string(10 + i) + ".sdk");
    }
    CVxFrameFileList* files = FileList(u"*.sdk");
    ASSERT_EQ(12, files->Count());
    ASSERT_GT(files->GetHeight(), kListRect.Height());
    DragBar(200);
    ASSERT_LT(files->ScrollOffset(), 0.0f);
    files->SelectAt(11);

    std::filesystem::remove(folder() / "p21.sdk");
    files->Refresh();
    EXPECT_EQ(11, files->Count());
    EXPECT_EQ(-1, files->SelectedIndex()) << "a refresh selects nothing";

    // An empty folder and, further down, a missing one must both give an empty list; the scroll
    // offset and the bar left from the longer list must go with the rows.
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    files->Refresh();
    EXPECT_EQ(0, files->Count());
    EXPECT_EQ(0.0f, files->ScrollOffset());
    EXPECT_FALSE(files->ScrollBar()->IsNeeded());
    EXPECT_EQ(nullptr, files->ItemAt(60, RowY(0, 20)));

    std::filesystem::remove_all(folder());
    files->Refresh();
    EXPECT_EQ(0, files->Count()) << "a folder that is gone";
}

TEST_F(FileListTest, ShowingFoldersPutsThemAheadOfTheFiles) {
    Touch("b.sdk");
    Touch("A.sdk");
    std::filesystem::create_directories(folder() / "zeta");
    std::filesystem::create_directories(folder() / "Beta");
    CVxFrameFileList* files = FileList(u"*.sdk");
    // Browsing again replaces the rows of the first call rather than adding to them, so the two
    // files appear once. Folders are listed whatever the filter says, with a backslash at the end,
    // and are sorted among themselves: Beta does not match *.sdk and still comes first.
    files->Browse(String(u"\\Puzzles\\"), true, String(u"*.sdk"));
    EXPECT_EQ((std::vector<std::string>{"Beta\\", "zeta\\", "A.sdk", "b.sdk"}), Texts());
    auto* row = dynamic_cast<CVxFrameFileListItem*>(files->Items().GetAt(0));
    ASSERT_NE(nullptr, row);
    EXPECT_TRUE(row->Path().IsFolderEntry());
}

} // namespace
