// The dialog base through the application: dragging a movable dialog with its children, a
// dialog that stays put, and painting at the style's own opacities.
#include "ControlBench.h"

#include "framework/CVxFrameDialog.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "media/Image.h"

#include <functional>

namespace {

// Places dialogs in the bench's root, drives them with stylus positions or a paint, and compares
// the rectangles and pixels that come out. Dialog makes a bare dialog that is movable or fixed,
// while the message box test reaches its box through the owning frame, as a program would. The
// drag tests expect a dialog to shift by the release point minus the press point. The paint test
// puts two dialogs side by side and compares pixels at matching offsets.
class DialogTest : public ControlBench {
public:
    CVxFrameDialog* Dialog(bool movable, Rect r) {
        CVxFrameDialogParams params;
        params.m_movable = movable;
        return Place(new CVxFrameDialog(params), r);
    }
};

// In the first row the stylus goes from 105,105 to 90,130, a shift of -15,+25, so the corner at
// 100,100 ends at 85,125. The step through 110,112 leaves no trace: only the total shift counts,
// and the size stays 40 x 40.
TEST_F(DialogTest, TheStylusDragsAMovableDialogAndNoOther) {
    struct Row {
        const char* name;
        bool movable;
        Rect start;
        std::function<void(DialogTest&)> drag;
        Rect end;
    };
    const Row rows[] = {
        {"a drag in steps",
         true,
         {100, 100, 140, 140},
         [](DialogTest& t) {
             t.Down(105, 105);
             t.Move(110, 112);
             t.Move(90, 130);
             t.Up(90, 130);
         },
         {85, 125, 125, 165}},
        {"a first move that leaves the dialog at once",
         true,
         {100, 100, 140, 140},
         [](DialogTest& t) {
             t.Down(105, 105);
             // This point lies far outside the 40 x 40 dialog, so the move must reach the dialog
             // although the stylus is no longer over it. The shift of 95,145 takes the corner to
             // 195,245.
             t.Move(200, 250);
             t.Up(200, 250);
         },
         {195, 245, 235, 285}},
        {"a tap",
         true,
         {100, 100, 140, 140},
         [](DialogTest& t) { t.Tap(105, 105); },
         {100, 100, 140, 140}},
        {"not movable",
         false,
         {100, 100, 140, 140},
         [](DialogTest& t) {
             t.Down(105, 105);
             t.Move(110, 112);
             t.Up(110, 112);
         },
         {100, 100, 140, 140}},
    };
    for (const Row& row : rows) {
        CVxFrameDialog* dialog = Dialog(row.movable, row.start);
        row.drag(*this);
        EXPECT_EQ(row.end, dialog->GetRect()) << row.name;
        // Removing a child also deletes it, so the next row's stylus finds only its own dialog in
        // the root.
        Root()->RemoveChild(dialog);
    }
}

TEST_F(DialogTest, DraggingTheMessageBoxByItsMarginCarriesItsButtonsAlong) {
    CVxFrameParams params;
    params.m_hasMessage = true;
    CVxFrame* owner = Place(new CVxFrame(params), {0, 0, 240, 320});
    auto* box = dynamic_cast<CVxFrameMessage*>(owner->MessageChild());
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(box->IsMovable()) << "every frame's box is movable";
    owner->ShowMessage(u"Drag me", false);
    // The press lands near the left edge, clear of the buttons, so the box itself receives it. The
    // shift is +10,-20, which may push the box past the top of the screen: nothing clamps it.
    Down(2, 150);
    Move(12, 130);
    Up(12, 130);
    EXPECT_EQ((Rect{10, -20, 250, 300}), box->GetRect());
    EXPECT_EQ((Rect{95, 270, 165, 295}), box->OkButton()->GetRect());
    EXPECT_TRUE(box->IsVisible()) << "a drag answers nothing";
    owner->Relayout();
    EXPECT_EQ((Rect{0, 0, 240, 320}), box->GetRect()) << "the owner's layout puts it back";
}

TEST_F(DialogTest, ADialogPaintsAtItsStylesOpacitiesWhateverItsParentHandsDown) {
    CVxFrameDialog* opaque = Dialog(false, {10, 10, 60, 60});
    CVxFrameDialog* faint = Dialog(false, {100, 10, 150, 60});
    // Both dialogs have the same size and style and differ only in this alpha. Equal pixels at the
    // same offset, 35,35 and 125,35, show that the alpha does not reach the dialog's own painting.
    faint->SetAlpha(60);
    Paint();
    const std::uint16_t fill = Pixel(35, 35);
    EXPECT_NE(0, fill) << "the white background at 200 over black";
    EXPECT_NE(Image::ToRgb565(0xFFFFFF), fill) << "not opaque";
    EXPECT_EQ(fill, Pixel(125, 35));
    EXPECT_EQ(Pixel(10, 35), Pixel(100, 35)) << "the border too";
    EXPECT_NE(fill, Pixel(10, 35));
    opaque->DialogStyle().m_backgroundShown = false;
    opaque->DialogStyle().m_borderShown = false;
    Paint();
    EXPECT_EQ(0, Pixel(35, 35)) << "an owner may switch the background off";
    EXPECT_EQ(0, Pixel(10, 35));
}

} // namespace
