// ScreenLauncher: the pop-up launcher of one kind of dialog screen that the game flow feeds and
// an "OK" closes (the Options and the board statistics). Each show builds a fresh screen, modal
// and not movable, and links the game-play screen's OK handler to its "OK" after the screen's
// own handler, which its constructor linked first.
#pragma once

#include "foundation/Signal.h"
#include "framework/CVxFrameDialogParams.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/screens/PopupLauncher.h"

class GameFlow;

template <typename TScreen>
class ScreenLauncher : public PopupLauncher {
public:
    ScreenLauncher(const CVxFrameParams& params, GameFlow& flow)
        : PopupLauncher(params), m_flow(flow) {}

    // The screen shown, null while hidden.
    TScreen* ShownScreen() const { return static_cast<TScreen*>(Screen()); }
    // Its "OK", null while hidden.
    CVxFrameSkinButton* OkButton() const {
        return Screen() != nullptr ? ShownScreen()->OkButton() : nullptr;
    }

    CVxFrame* CreateClient() override {
        CVxFrameDialogParams record;
        record.m_modal = true;
        record.m_movable = false;
        auto* screen = new TScreen(record, m_flow);
        screen->SetVisible(false);
        if (OkHandler() != nullptr) {
            screen->OkButton()->ClickSignal()->Connect(OkHandler());
        }
        return screen;
    }
    void DestroyClient() override {
        if (OkHandler() != nullptr) {
            ShownScreen()->OkButton()->ClickSignal()->Disconnect(OkHandler());
        }
    }

private:
    GameFlow& m_flow;
};
