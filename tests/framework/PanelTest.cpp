// The panel and the file dialog through the application: the title bar and its
// two buttons, the close signal, the painting, and the file dialog's own title
// and filter.
#include "ControlBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameFileDialog.h"
#include "framework/CVxFramePanel.h"
#include "media/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A null buffer becomes an empty string, because building a std::u16string from a null pointer is
// undefined. A text with no buffer and an empty one therefore compare as equal here.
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
    // Integer division rounds the centre down: {223, 0, 240, 17} is tapped at (231, 8), well
    // inside the button.
    void TapCentre(const Rect& r) { Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(PanelTest, TheTitleButtonsSitAtTheEndsOfTheTitleBar) {
    CVxFramePanel* panel = Panel({0, 0, 240, 320});
    // Each button is a 17-pixel square, so the right one starts at 240 - 17 = 223.
    EXPECT_EQ((Rect{223, 0, 240, 17}), panel->OkButton()->GetRect());
    EXPECT_EQ((Rect{0, 0, 17, 17}), panel->CancelButton()->GetRect());
    EXPECT_EQ(u"OK", Text(panel->OkButton()->Caption()));
    EXPECT_EQ(u"X", Text(panel->CancelButton()->Caption()));
    EXPECT_EQ(u"Panel", Text(panel->Title()));

    // A panel away from the origin shows that the button rectangles move with it: 200 - 17 = 183
    // on the right, 40 + 17 = 57 at the bottom.
    CVxFramePanel* inner = Panel({20, 40, 200, 140}, true);
    EXPECT_EQ((Rect{183, 40, 200, 57}), inner->OkButton()->GetRect());
    EXPECT_EQ((Rect{20, 40, 37, 57}), inner->CancelButton()->GetRect());
    EXPECT_EQ((Rect{20, 40, 200, 140}), inner->MessageChild()->GetRect()) << "the box covers it";
}

TEST_F(PanelTest, EitherButtonFiresTheCloseSignalOnceSomeoneAskedForIt) {
    CVxFramePanel* panel = Panel({0, 0, 240, 320});
    // These taps come before the first call of CloseSignal(), so they cover the path where no
    // signal has been asked for.
    TapCentre(panel->OkButton()->GetRect());
    TapCentre(panel->CancelButton()->GetRect());
    EXPECT_TRUE(panel->IsVisible()) << "nothing to tell, and the panel stays";

    Listen(panel->CloseSignal(), "close");
    // Asking twice must give the same signal, otherwise a listener attached to the first one would
    // miss what the buttons fire.
    EXPECT_EQ(panel->CloseSignal(), panel->CloseSignal());
    const struct {
        const char* name;
        std::function<Rect(CVxFramePanel*)> button;
    } rows[] = {
        {"OK", [](CVxFramePanel* p) { return p->OkButton()->GetRect(); }},
        {"X", [](CVxFramePanel* p) { return p->CancelButton()->GetRect(); }},
    };
    for (const auto& row : rows) {
        // Dropping the earlier events makes each row prove that its own tap fired exactly one
        // close.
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
    // x = 20 is the panel's first column. Right and bottom edges are exclusive, so the last row
    // checked below is 139 and not 140.
    EXPECT_EQ(Image::ToRgb565(0x003232), Pixel(20, 100)) << "left border";
    EXPECT_EQ(Image::ToRgb565(0x003232), Pixel(100, 139)) << "bottom border";
    EXPECT_EQ(Image::ToRgb565(0x969696), Pixel(50, 45)) << "title bar";
    EXPECT_EQ(Image::ToRgb565(0xFFFFFF), Pixel(50, 58)) << "below the title bar";
    std::vector<std::uint16_t> title;
    // The span from 40 to 179 lies between the buttons, which end at 37 and begin at 183, so a
    // pixel that isn't grey can only come from the title. Comparing with an all-grey row needs no
    // knowledge of the font.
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
    // With a null filter the params keep their own default, which the first row of the test
    // expects to be *.*. The text is set to a marker that would show up as the title if the dialog
    // used it.
    CVxFrameFileDialog* Dialog(const char16_t* filter = nullptr) {
        CVxFrameFileDialogParams params;
        params.m_text.Set(u"Ignored");
        if (filter != nullptr) {
            params.m_filter.Set(filter);
        }
        return Place(new CVxFrameFileDialog(params), {0, 0, 240, 320});
    }
};

TEST_F(FileDialogTest, ItIsAPanelTitledSelectDocumentWithTheRecordsFilter) {
    const struct {
        const char* name;
        const char16_t* filter;
        std::u16string expected;
    } rows[] = {
        {"the default filter", nullptr, u"*.*"},
        {"the record's filter", u"*.sdk", u"*.sdk"},
    };
    for (const auto& row : rows) {
        CVxFrameFileDialog* dialog = Dialog(row.filter);
        EXPECT_EQ(u"Select Document", Text(dialog->Title()))
            << row.name << ": not the record's text";
        EXPECT_EQ(row.expected, Text(dialog->Filter())) << row.name;
        EXPECT_EQ(2, dialog->Children().Count()) << row.name << ": the two title buttons only";
        // Each row removes its dialog, so the one tapped after the loop is the only dialog under
        // the root.
        Root()->RemoveChild(dialog);
    }

    CVxFrameFileDialog* dialog = Dialog();
    Listen(dialog->CloseSignal(), "close");
    TapCentre(dialog->OkButton()->GetRect());
    TapCentre(dialog->CancelButton()->GetRect());
    EXPECT_EQ((Events{"close", "close"}), events) << "its buttons are the panel's";
    EXPECT_TRUE(dialog->IsVisible());
}

} // namespace
