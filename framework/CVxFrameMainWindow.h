// CVxFrameMainWindow: the top frame of the tree. It fills the screen, may draw a top and a
// bottom bar, and shows one client between them: the application's content frame or, without
// one, its own "Select Document" browser. It can carry the on-screen keyboard above the bottom
// bar with a "K" toggle for it, and it holds the bottom strip and an invisible corner frame that
// keeps the screen repainting for the first 1000 first-kind render steps.
//
// The client is placed only when the main window is laid out: toggling the keyboard shows or
// hides it over the client and leaves the client where it was.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameMainWindowParams.h"
#include "framework/CVxMainWindowStyle.h"

class CVxFrameButton;
class CVxFrameFileDialog;
class CVxFrameKeyboard;
class CVxFrameStrip;
class EventArgs;

class CVxFrameMainWindow : public CVxFrame {
public:
    explicit CVxFrameMainWindow(const CVxFrameMainWindowParams& params);
    ~CVxFrameMainWindow() override;

    virtual void PaintBars(Image* image, const Rect& clip, int alpha);
    virtual void ShowClient();
    // Forwards to the content's own CreateContent when the content is a root frame.
    virtual void CreateContent(int flags);
    virtual CVxFrameFileDialog* CreateBrowser();
    virtual CVxFrame* CreateCornerFrame();
    virtual void CreateKeyboard();
    virtual CVxFrameStrip* CreateStrip();
    // The keyboard follows the toggle's checked state.
    virtual void SyncKeyboard();

    bool ShowsBars() const { return m_showBars; }
    bool UsesContent() const { return m_useContent; }
    CVxFrame* Content() const { return m_content; }
    CVxFrameStrip* Strip() const { return m_strip; }
    // Null without a keyboard.
    CVxFrameKeyboard* Keyboard() const { return m_keyboard; }
    CVxFrameButton* KeyboardToggle() const { return m_sipButton; }
    CVxFrame* CornerFrame() const { return m_cornerFrame; }
    CVxFrameFileDialog* Browser() const { return m_browser; }
    // The main window's own copy.
    CVxMainWindowStyle& Style() { return m_style; }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;
    void LayoutClient(int left, int top, int right, int bottom) override;

private:
    void OnToggle(const EventArgs& args);

    CVxMainWindowStyle m_style;
    Handler* m_checkedHandler;
    Handler* m_uncheckedHandler;
    bool m_hasKeyboard;
    bool m_keyboardShown;
    bool m_showBars;
    CVxFrame* m_content = nullptr;
    CVxFrameStrip* m_strip = nullptr;
    CVxFrameKeyboard* m_keyboard = nullptr;
    CVxFrame* m_cornerFrame = nullptr;
    // Owned, but not a child: it is only ever the client.
    CVxFrameFileDialog* m_browser = nullptr;
    CVxFrameButton* m_sipButton = nullptr;
    bool m_useContent;
};
