// CVxFramePanel: a titled panel: a background, a border and a title bar with
// the title centred in it, and two small buttons at the title bar's ends, "X"
// at the left and "OK" at the right. Either button fires the close signal,
// alike; the panel neither hides nor deletes itself, its owner decides. The
// close signal exists only once someone asks for it: before that the buttons
// fire nothing.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxPanelStyle.h"
#include "framework/CVxTextParams.h"

class CVxFrameButton;
class EventArgs;
class Handler;

class CVxFramePanel : public CVxFrame {
public:
    // The record's text is the title.
    explicit CVxFramePanel(const CVxTextParams& params);
    ~CVxFramePanel() override;

    virtual CVxFrameButton* CreateOKButton();
    virtual CVxFrameButton* CreateCancelButton();
    // Created on first request, with empty names.
    virtual Signal* CloseSignal();
    // Each fires the close signal, when it exists, as Fire(0, 0, panel, 0).
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintBorder(Image* image, const Rect& clip, int alpha);
    virtual void PaintTitle(Image* image, const Rect& clip, int alpha);

    String& Title() { return m_title; }
    // The panel's own copy; owners may change it.
    CVxPanelStyle& Style() { return m_style; }
    CVxFrameButton* OkButton() const { return m_okButton; }
    CVxFrameButton* CancelButton() const { return m_cancelButton; }
    // The title bar: the panel's top, titleHeight pixels high.
    Rect TitleRect();

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void OnOkClicked(const EventArgs& args);
    void OnCancelClicked(const EventArgs& args);
    CVxFrameButton* CreateTitleButton(const char16_t* name, const char16_t* caption);

    CVxPanelStyle m_style;
    Handler* m_okHandler;
    Handler* m_cancelHandler;
    String m_title;
    CVxFrameButton* m_okButton = nullptr;
    CVxFrameButton* m_cancelButton = nullptr;
    Signal* m_closeSignal = nullptr;
};
