// PopupLauncher: a frame that stands in for a screen that is not kept. Showing the launcher
// creates the screen and shows it as the launcher's client over the launcher's rectangle;
// hiding it hides the screen and hands it to the deferred deletion, so a screen closed from its
// own button's click is deleted only after that click has run.
//
// The game-play screen creates each launcher modal and not a stylus target: while it is shown
// it swallows every tap that its screen does not take. Its OK handler hears the created
// screen's "OK" each time, after the screen's own handler.
#pragma once

#include "framework/CVxFrame.h"

class Handler;

class PopupLauncher : public CVxFrame {
public:
    explicit PopupLauncher(const CVxFrameParams& params);
    // A screen still shown goes with the launcher.
    ~PopupLauncher() override;

    // A new screen, hidden, its "OK" linked to the OK handler; the base creates none.
    virtual CVxFrame* CreateClient();
    // Unlinks what CreateClient linked, while Screen() still names the screen.
    virtual void DestroyClient();

    // The handler linked to each created screen's "OK"; not owned.
    void SetOkHandler(Handler* handler) { m_okHandler = handler; }
    Handler* OkHandler() const { return m_okHandler; }
    // The screen while the launcher is shown, else null.
    CVxFrame* Screen() const { return m_screen; }

    // Returns the flag given.
    int SetVisible(bool visible) override;

private:
    CVxFrame* m_screen = nullptr;
    Handler* m_okHandler = nullptr;
};
