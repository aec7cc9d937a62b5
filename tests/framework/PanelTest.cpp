// The panel and the file dialog through the application: the title bar and its
// two buttons, the close signal, the painting, and the file dialog listing a
// folder the test makes in a scratch data folder, choosing from it and
// scrolling it.
#include "ControlBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameFileDialog.h"
#include "framework/CVxFramePanel.h"
#include "framework/CVxFrameScrollBar.h"
#include "media/Image.h"
#include "tests/support/ScratchFolders.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::u16string Text(const String& text) {
    return text.Buffer() != nullptr ? std::u16string(text.Buffer()) : std::u16string();
}

class PanelTest : public ControlBench {
public:
    CVxFramePanel* Panel(Rect r, bool withMessage = false) {
        CVxTextParams params;
        params.m_text.Set(u"Panel");
        params.m_hasMessage = withMessage;
        return Place(new CVxFramePanel(params), r);
    }
    void TapCentre(const Rect& r) { Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(PanelTest, TheTitleButtonsSitAtTheEndsOfTheTitleBar) {
    CVxFramePanel* panel = Panel({0, 0, 240, 320});
    EXPECT_EQ((Rect{223, 0, 240, 17}), panel->OkButton()->GetRect());
    EXPECT_EQ((Rect{0, 0, 17, 17}), panel->CancelButton()->GetRect());
    EXPECT_EQ(u"OK", Text(panel->OkButton()->Caption()));
    EXPECT_EQ(u"X", Text(panel->CancelButton()->Caption()));
    EXPECT_EQ(u"Panel", Text(panel->Title()));

    CVxFramePanel* inner = Panel({20, 40, 200, 140}, true);
    EXPECT_EQ((Rect{183, 40, 200, 57}), inner->OkButton()->GetRect());
    EXPECT_EQ((Rect{20, 40, 37, 57}), inner->CancelButton()->GetRect());
    EXPECT_EQ((Rect{20, 40, 200, 140}), inner->MessageChild()->GetRect()) << "the box covers it";
}

TEST_F(PanelTest, EitherButtonFiresTheCloseSignalOnceSomeoneAskedForIt) {
    CVxFramePanel* panel = Panel({0, 0, 240, 320});
    TapCentre(panel->OkButton()->GetRect());
    TapCentre(panel->CancelButton()->GetRect());
    EXPECT_TRUE(panel->IsVisible()) << "nothing to tell, and the panel stays";

    Listen(panel->CloseSignal(), "close");
    EXPECT_EQ(panel->CloseSignal(), panel->CloseSignal());
    const struct {
        const char* name;
        std::function<Rect(CVxFramePanel*)> button;
    } rows[] = {
        {"OK", [](CVxFramePanel* p) { return p->OkButton()->GetRect(); }},
        {"X", [](CVxFramePanel* p) { return p->CancelButton()->GetRect(); }},
    };
    for (const auto& row : rows) {
        events.clear();
        TapCentre(row.button(panel));
        EXPECT_EQ(Events{"close"}, events) << row.name;
        EXPECT_TRUE(panel->IsVisible()) << row.name << ": its owner decides";
    }
}

TEST_F(PanelTest, ThePanelIsWhiteWithADarkBorderAndAGreyTitleBar) {
    CVxFramePanel* panel = Panel({20, 40, 200, 140});
    Paint();
    EXPECT_EQ(Image::ToRgb565(0xFFFFFF), Pixel(100, 100)) << "background";
    EXPECT_EQ(Image::ToRgb565(0x003232), Pixel(20, 100)) << "left border";
    EXPECT_EQ(Image::ToRgb565(0x003232), Pixel(100, 139)) << "bottom border";
    EXPECT_EQ(Image::ToRgb565(0x969696), Pixel(50, 45)) << "title bar";
    EXPECT_EQ(Image::ToRgb565(0xFFFFFF), Pixel(50, 58)) << "below the title bar";
    std::vector<std::uint16_t> title;
    for (int x = 40; x < 180; ++x) {
        title.push_back(Pixel(x, 48));
    }
    EXPECT_NE(std::vector<std::uint16_t>(title.size(), Image::ToRgb565(0x969696)), title)
        << "the title is drawn in the bar";
    EXPECT_NE(Image::ToRgb565(0x969696), Pixel(191, 45)) << "the OK button";
    panel->SetAlpha(0);
    Paint();
    EXPECT_EQ(0, Pixel(100, 100)) << "the parent's opacity counts";
}

class FileDialogTest : public PanelTest {
public:
    CVxFrameFileDialog* Dialog(const char16_t* filter = nullptr, Rect r = {0, 0, 240, 320}) {
        CVxFrameFileDialogParams params;
        if (filter != nullptr) {
            params.m_filter.Set(filter);
        }
        return Place(new CVxFrameFileDialog(params), r);
    }
    static std::vector<std::u16string> Names(CVxFrameFileDialog* dialog) {
        std::vector<std::u16string> names;
        for (int i = 0; i < dialog->FileCount(); ++i) {
            names.push_back(Text(dialog->FileName(i)));
        }
        return names;
    }
    void MakePuzzles() {
        const auto puzzles = folders.Data() / "Puzzles";
        for (const char* name : {"b.sdk", "A.SDK", "c.mvn", "notes.txt"}) {
            ScratchFolders::Write(puzzles / name, "x");
        }
        std::filesystem::create_directories(puzzles / "d.sdk");
    }

    ScratchFolders folders;
};

TEST_F(FileDialogTest, ItListsTheFolderFilesThatMatchItsFilter) {
    MakePuzzles();
    using NameList = std::vector<std::u16string>;
    const struct {
        const char* name;
        const char16_t* filter;
        const char16_t* folder;
        NameList expected;
    } rows[] = {
        {"every file, folders left out",
         nullptr,
         u"\\Puzzles\\",
         {u"A.SDK", u"b.sdk", u"c.mvn", u"notes.txt"}},
        {"puzzle files", u"*.sdk", u"\\Puzzles\\", {u"A.SDK", u"b.sdk"}},
        {"a folder without its backslash", u"*.mvn", u"\\Puzzles", {u"c.mvn"}},
        {"a missing folder", nullptr, u"\\Missing\\", {}},
        {"a folder outside the data folder", nullptr, u"\\..\\", {}},
    };
    for (const auto& row : rows) {
        CVxFrameFileDialog* dialog = Dialog(row.filter);
        EXPECT_EQ(u"Select Document", Text(dialog->Title())) << row.name;
        dialog->SetFolder(String(row.folder));
        EXPECT_EQ(row.expected, Names(dialog)) << row.name;
        Root()->RemoveChild(dialog);
    }
    EXPECT_EQ(u"*.*", Text(Dialog()->Filter())) << "the default filter";
}

TEST_F(FileDialogTest, OkChoosesTheSelectedFileAndXChoosesNothing) {
    MakePuzzles();
    CVxFrameFileDialog* dialog = Dialog(u"*.sdk");
    dialog->SetFolder(String(u"\\Puzzles\\"));
    Listen(dialog->CloseSignal(), "close");
    const struct {
        const char* name;
        std::vector<int> rowsTapped;
        bool ok;
        std::u16string chosen;
    } rows[] = {
        {"one row", {1}, true, u"\\Puzzles\\b.sdk"},
        {"a second row replaces the first", {0, 1}, true, u"\\Puzzles\\b.sdk"},
        {"a row tapped twice is no longer selected", {1, 1}, true, u""},
        {"X", {0}, false, u""},
    };
    for (const auto& row : rows) {
        events.clear();
        dialog->Refresh();
        for (int index : row.rowsTapped) {
            TapCentre(dialog->Row(index)->GetRect());
        }
        TapCentre(row.ok ? dialog->OkButton()->GetRect() : dialog->CancelButton()->GetRect());
        EXPECT_EQ(row.chosen, Text(dialog->ChosenFile())) << row.name;
        EXPECT_EQ(Events{"close"}, events) << row.name;
    }
    EXPECT_EQ(u"\\Puzzles\\A.SDK", Text(dialog->SelectedFile())) << "X keeps the selection";
    dialog->Refresh();
    EXPECT_EQ(u"", Text(dialog->SelectedFile())) << "listing again clears the selection";
    EXPECT_EQ(u"", Text(dialog->ChosenFile()));
}

TEST_F(FileDialogTest, RowsThatDoNotFitAreReachedWithTheScrollBar) {
    for (int i = 0; i < 30; ++i) {
        const std::string name = std::string(i < 10 ? "0" : "") + std::to_string(i) + ".sdk";
        ScratchFolders::Write(folders.Data() / "Many" / name, "x");
    }
    CVxFrameFileDialog* dialog = Dialog();
    dialog->SetFolder(String(u"\\Many\\"));
    ASSERT_EQ(30, dialog->FileCount());
    // (320 - 1 - 17 - 1) / 16 whole rows fit below the title bar.
    const int visible = 18;
    CVxFrameScrollBar* bar = dialog->ScrollBar();
    EXPECT_TRUE(bar->IsNeeded());
    EXPECT_EQ((Rect{231, 18, 239, 18 + visible * 16}), bar->GetRect());
    EXPECT_EQ((Rect{1, 18, 231, 34}), dialog->Row(0)->GetRect());
    EXPECT_TRUE(dialog->Row(visible - 1)->IsVisible());
    EXPECT_FALSE(dialog->Row(visible)->IsVisible());

    Paint();
    Tap(235, 300);
    EXPECT_EQ(30 - visible, dialog->FirstShown()) << "a tap below the thumb pages to the end";
    EXPECT_FALSE(dialog->Row(0)->IsVisible());
    EXPECT_EQ((Rect{1, 18, 231, 34}), dialog->Row(30 - visible)->GetRect());
    TapCentre(dialog->Row(29)->GetRect());
    EXPECT_EQ(u"\\Many\\29.sdk", Text(dialog->SelectedFile()));

    ScratchFolders::Write(folders.Data() / "Few" / "only.sdk", "x");
    dialog->SetFolder(String(u"\\Few"));
    EXPECT_FALSE(bar->IsNeeded()) << "one row fits";
    EXPECT_EQ((Rect{1, 18, 239, 34}), dialog->Row(0)->GetRect()) << "over the whole width";
}

} // namespace
