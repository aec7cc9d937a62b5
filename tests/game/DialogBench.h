// The screen bench with what the game-play screen puts under its dialogs: a focusable frame
// over the whole screen that counts the taps reaching it, holding the focus, and above it the
// test's modal frame, hidden, over its rectangle. FlowDialogBench makes a dialog of the game
// flow's there; LauncherBench the launcher of a whole screen (the Options, the board
// statistics) with a handler that hides it again on "OK".
#pragma once

#include "GameFlowTestSupport.h"
#include "ScreenBench.h"

#include "foundation/CallbackDelegate.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameDialogParams.h"

#include <functional>
#include <memory>
#include <vector>

namespace gametest {

// The board's rectangle on a 240 x 320 screen, which the game-play screen gives its dialogs.
constexpr Rect kBoard{0, 18, 241, 258};

// The same on a screen of that width, doubled on hi-res ones.
inline Rect BoardRectFor(int width) {
    const int s = width / 240;
    return {0, 18 * s, 240 * s + 1, 258 * s};
}

// A dialog's record as the game-play screen makes it: modal, fixed and hidden.
inline CVxFrameDialogParams DialogRecord(bool hasMessage) {
    CVxFrameDialogParams record;
    record.m_movable = false;
    record.m_modal = true;
    record.m_hasMessage = hasMessage;
    record.m_visible = false;
    return record;
}

class DialogBench : public ScreenBench {
public:
    // Starts the application on a screen of that size with the frame that addOver adds to the
    // root, placed over that rectangle, and settles the first frames.
    void StartOver(std::function<CVxFrame*(CVxFrame& root)> addOver, const Rect& place,
                   int width = 240, int height = 320) {
        over = nullptr;
        Start(
            [this, addOver] {
                CVxFrameParams params;
                params.m_notStylusTarget = true;
                root = new CVxFrame(params);
                below = new TapCounter;
                below->SetFocusable(true);
                root->AddChild(below);
                over = addOver(*root);
                return root;
            },
            width, height);
        ASSERT_NE(nullptr, over);
        below->SetBounds(0, 0, width, height);
        over->SetBounds(place.left, place.top, place.right, place.bottom);
        below->SetFocus();
        Settle();
    }

    CVxFrame* root = nullptr;
    TapCounter* below = nullptr;
    CVxFrame* over = nullptr;
};

// A dialog that works the real game flow, over the board unless placed elsewhere.
template <typename Dialog>
class FlowDialogBench : public DialogBench {
public:
    void SetUp() override {
        DialogBench::SetUp();
        flow = std::make_unique<GameFixture>();
    }
    // The frames go before the flow they work.
    void TearDown() override {
        DialogBench::TearDown();
        flow.reset();
    }
    void StartDialog(bool hasMessage, const Rect& place = kBoard, int width = 240,
                     int height = 320) {
        StartOver(
            [this, hasMessage](CVxFrame& root) {
                dialog = new Dialog(DialogRecord(hasMessage), flow->flow);
                root.AddChild(dialog);
                return dialog;
            },
            place, width, height);
    }

    std::unique_ptr<GameFixture> flow;
    Dialog* dialog = nullptr;
};

template <typename Launcher>
class LauncherBench : public DialogBench {
public:
    void SetUp() override {
        DialogBench::SetUp();
        game = std::make_unique<GameFixture>();
    }
    // The frames go before the flow they work.
    void TearDown() override {
        DialogBench::TearDown();
        game.reset();
    }
    // The launcher as the game-play screen makes it: modal and no stylus target, over the
    // board, hidden until shown.
    void StartWith(GameFixture& fixture, int width = 240, int height = 320) {
        StartOver(
            [this, &fixture](CVxFrame& parent) {
                CVxFrameParams record;
                record.m_modal = true;
                record.m_notStylusTarget = true;
                launcher = new Launcher(record, fixture.flow);
                parent.AddChild(launcher);
                launcher->SetVisible(false);
                launcher->SetOkHandler(
                    parent.CreateHandler(u"", u"", new CallbackDelegate(Closed, this)));
                return launcher;
            },
            BoardRectFor(width), width, height);
    }
    auto* Show() {
        launcher->SetVisible(true);
        Settle();
        return launcher->ShownScreen();
    }

    std::unique_ptr<GameFixture> game;
    Launcher* launcher = nullptr;
    // Per "OK" heard: whether the screen was still shown, i.e. its own handler had not run.
    std::vector<bool> closes;

private:
    static void Closed(void* bench, const EventArgs&) {
        auto* self = static_cast<LauncherBench*>(bench);
        self->closes.push_back(self->launcher->Screen()->IsVisible());
        self->launcher->SetVisible(false);
    }
};

} // namespace gametest
