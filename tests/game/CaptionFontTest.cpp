// Every fixed text of the game is drawn in a font that holds all its characters: the captions
// of every button, tab and pad, every label and every panel title of the game-play screen, each
// dialog, the Options and board-statistics screens and the message box, in the real game with
// the built archives. A character a font lacks is drawn as another glyph ("Quad+" as "Quad7").
#include "GameAppBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFramePanel.h"
#include "framework/CVxFrameTabView.h"
#include "framework/CVxTextPainter.h"
#include "game/screens/OptionsLauncher.h"
#include "tests/support/NarrowText.h"

#include <set>
#include <string>
#include <vector>

namespace {

class CaptionFontTest : public GameAppBench {
public:
    // Every text of the tree below the frame, hidden frames and tab pages included; each one
    // a font cannot draw is kept.
    void Walk(CVxFrame* frame) {
        if (frame == nullptr || !seen.insert(frame).second) {
            return;
        }
        if (auto* button = dynamic_cast<CVxFrameButton*>(frame)) {
            Check(button->Caption(), button->Style().m_font);
        }
        if (auto* label = dynamic_cast<CVxFrameLabel*>(frame)) {
            Check(label->Text(), label->Style().m_font);
        }
        if (auto* panel = dynamic_cast<CVxFramePanel*>(frame)) {
            Check(panel->Title(), panel->Style().m_font);
        }
        if (auto* view = dynamic_cast<CVxFrameTabView*>(frame)) {
            for (int i = 0; i < view->PageCount(); ++i) {
                Walk(view->Page(i));
            }
        }
        Walk(frame->GetClient());
        PtrArray<CVxFrame>& children = frame->Children();
        for (int i = 0; i < children.Count(); ++i) {
            Walk(children.GetAt(i));
        }
    }
    void WalkAll() {
        CVxFrame* top = &Screen();
        while (top->GetParent() != nullptr) {
            top = top->GetParent();
        }
        Walk(top);
    }

    std::set<CVxFrame*> seen;
    std::set<std::string> checked;
    std::vector<std::string> undrawable;

private:
    void Check(const String& text, CVxTextPainter& font) {
        if (text.Length() == 0) {
            return;
        }
        const std::string narrow = Narrow(text);
        checked.insert(narrow);
        if (!font.Holds(text)) {
            undrawable.push_back(narrow);
        }
    }
};

TEST_F(CaptionFontTest, EveryFixedTextIsDrawnInAFontThatHoldsItsCharacters) {
    Start(240, 320);
    // The launchers' screens exist only while shown, the message box once a message is.
    Screen().OptionsLauncher()->SetVisible(true);
    Settle();
    WalkAll();
    Screen().OptionsLauncher()->SetVisible(false);
    Settle();
    Screen().ShowBoardStats();
    Settle();
    WalkAll();
    Screen().BoardStatsLauncher()->SetVisible(false);
    Settle();
    Screen().ShowMessageString(String(u"\r\rA question?"), true);
    Settle();
    WalkAll();

    EXPECT_EQ((std::vector<std::string>{}), undrawable);
    // The walk reached the texts of every kind of screen.
    for (const char* text : {"Show NRule Quad+ hints", "Quads+", "Extreme", "OK", "Cancel", "?",
                             "X", "Enter Board Seed:", "Load Puzzle", "V2.00"}) {
        EXPECT_TRUE(checked.count(text) == 1) << "never reached: " << text;
    }
}

} // namespace
