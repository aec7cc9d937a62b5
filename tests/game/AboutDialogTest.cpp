// The About dialog over the board in a running application: it shows with the focus on "OK"
// and closes from "OK" or the action key, giving the focus back; it is modal; its layout with
// and without "Help" (the greater/less variant has none); and "Help" shows the notice in the
// dialog's own box on the help colour, leaving the dialog open.
#include "DialogBench.h"

#include "foundation/String.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/LogoImage.h"
#include "platform/HardwareKeys.h"

#include <string>

namespace {

using gametest::DialogBench;
using gametest::DialogRecord;
using gametest::kBoard;

// Drives the About dialog with taps and keys on the bench's application and checks where focus,
// taps and visibility end up. SetUp builds the dialog above the bench's lower screen, which counts
// the taps that reach it. The tests show and close the dialog as a user would, or change the
// variant option and lay it out again. That option is global, so it is cleared both before and
// after each test.
class AboutTest : public DialogBench {
public:
    void SetUp() override {
        DialogBench::SetUp();
        // Cleared before StartOver, so that the dialog is built for the classic variant with its
        // "Help" button.
        Options::Instance().m_greaterLess = 0;
        StartOver(
            [this](CVxFrame& root) {
                // The dialog is handed to the root frame and never deleted here; the fixture keeps
                // a plain pointer to reach it.
                about = new AboutDialog(DialogRecord(true));
                root.AddChild(about);
                return about;
            },
            kBoard);
    }
    void TearDown() override {
        Options::Instance().m_greaterLess = 0;
        DialogBench::TearDown();
    }

    AboutDialog* about = nullptr;
};

TEST_F(AboutTest, ShowsWithTheFocusOnOkAndClosesGivingItBack) {
    const struct {
        const char* name;
        void (*close)(AboutTest&);
    } cases[] = {
        {"OK tapped", [](AboutTest& t) { t.TapOn(t.about->OkButton()); }},
        {"action key", [](AboutTest& t) { t.PressKey(HardwareKeys::kEnter); }},
    };
    // The same dialog is shown twice, so the second row also proves that it opens properly after
    // having been closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        about->SetVisible(true);
        EXPECT_EQ(about->OkButton(), CVxFrame::Focused());
        c.close(*this);
        EXPECT_FALSE(about->IsVisible());
        EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
        EXPECT_EQ(0, below->m_downs) << "the closing tap went through";
        // A capture left behind would keep sending stylus input to the closed dialog.
        EXPECT_EQ(nullptr, StylusState::Instance().Capture());
    }
}

TEST_F(AboutTest, TakesEveryTapWhileShown) {
    about->SetVisible(true);
    // This point lies below the buttons, which end at 248; the next one falls on the logo. Neither
    // may close the dialog or get through.
    Tap(120, 300);
    Tap(120, 100);
    EXPECT_EQ(0, below->m_downs) << "a tap reached the screen below the dialog";
    EXPECT_TRUE(about->IsVisible());
    about->SetVisible(false);
    // Repeats the first tap with the dialog gone. That it now arrives shows the zero above came
    // from the dialog and not from a point that misses the lower screen.
    Tap(120, 300);
    EXPECT_EQ(1, below->m_downs) << "the screen takes no tap after the dialog closed";
}

TEST_F(AboutTest, LaysOutItsButtonsWithHelpOnlyOutsideGreaterLess) {
    const struct {
        const char* name;
        uint8_t greaterLess;
        bool helpShown;
        // In the classic layout both buttons are 70 wide and share a row. Alone, "OK" spans 85 to
        // 155, centred on 120, the middle of the 240-pixel screen.
        Rect ok;
        Rect help;
    } cases[] = {
        {"classic", 0, true, {136, 223, 206, 248}, {33, 223, 103, 248}},
        {"greater/less", 1, false, {85, 223, 155, 248}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options::Instance().m_greaterLess = c.greaterLess;
        // The option alone moves nothing; Relayout applies it to the existing dialog.
        about->Relayout();
        EXPECT_EQ(c.ok, about->OkButton()->GetRect());
        EXPECT_EQ(c.helpShown, about->HelpButton()->IsVisible());
        if (c.helpShown) {
            EXPECT_EQ(c.help, about->HelpButton()->GetRect());
        }
        EXPECT_EQ((Rect{10, 34, 231, 51}), about->NoticeLabel()->GetRect());
        EXPECT_EQ((Rect{12, 50, 228, 226}), about->Logo()->GetRect());
        EXPECT_EQ((Rect{168, 180, 228, 206}), about->VersionLabel()->GetRect());
        EXPECT_EQ(kBoard, about->MessageChild()->GetRect());
    }
}

TEST_F(AboutTest, HelpShowsTheNoticeInItsOwnBoxAndLeavesTheDialogOpen) {
    about->SetVisible(true);
    TapOn(about->HelpButton());
    auto* box = dynamic_cast<CVxFrameMessage*>(about->MessageChild());
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(box->IsVisible());
    const String& text = box->TextFrame()->GetSourceText();
    // An empty String may have a null buffer, which a std::u16string must not be built from.
    const std::u16string shown = text.Buffer() != nullptr ? text.Buffer() : u"";
    EXPECT_EQ(std::u16string(AboutDialog::kHelpText), shown);
    EXPECT_EQ(257u, shown.size());
    EXPECT_FALSE(box->ShowsCancel());
    EXPECT_EQ(AboutDialog::kHelpColour, box->TextFrame()->Style().m_backgroundColour);
    EXPECT_EQ(box->OkButton(), CVxFrame::Focused());

    TapOn(box->OkButton());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(about->IsVisible()) << "the box's OK closed the dialog too";
    EXPECT_EQ(about->OkButton(), CVxFrame::Focused());
    // The help colour lasts only as long as the notice, so a later message in the same box does
    // not inherit it.
    EXPECT_NE(AboutDialog::kHelpColour, box->TextFrame()->Style().m_backgroundColour);
    TapOn(about->OkButton());
    EXPECT_FALSE(about->IsVisible());
    EXPECT_EQ(below, CVxFrame::Focused());
}

} // namespace
