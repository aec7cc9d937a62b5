// CVxFrameMessage: the framework's message box: a dialog with a centred, scrollable text, an
// "OK" button and an optional "Cancel" button, one signal per button and two answer flags.
// Every frame whose record asks for one owns it as a hidden modal child that covers the owner.
// Unlike other dialogs it is opaque: nothing of the frames below shows through it, also not
// around its buttons, whose skins have rounded corners. Each showing starts at the text's top.
//
// An answer fires its signal first, then sets its flag, then hides the box: a handler sees the
// box still shown and the flag not yet set. A handler that shows a new message in the same box
// keeps it: the flag and the hide of the answer that ran it are skipped.
//
// The record is a button record: its checked flag is read as movable and its caption is the
// initial text.
#pragma once

#include "framework/CVxFontStyle.h"
#include "framework/CVxFrameButtonParams.h"
#include "framework/CVxFrameDialog.h"
#include "framework/CVxMessageBox.h"

#include <cstdint>

class CVxFrameSkinButton;
class CVxFrameText;
class EventArgs;
class Handler;

class CVxFrameMessage : public CVxFrameDialog, public CVxMessageBox {
public:
    explicit CVxFrameMessage(const CVxFrameButtonParams& params);
    ~CVxFrameMessage() override;

    // The factory every frame builds its box with: the owner's record (modal set) with caption
    // "Message" and movable.
    static CVxFrame* Create(const CVxFrameParams& common);

    virtual void CreateTextFrame();
    virtual void OnCancel();
    virtual void OnOK();

    CVxFrameSkinButton* OkButton() const { return m_okButton; }
    CVxFrameSkinButton* CancelButton() const { return m_cancelButton; }
    CVxFrameText* TextFrame() const { return m_textFrame; }
    bool ShowsCancel() const { return m_showCancel; }

    int SetVisible(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

    void SetMessageText(const char16_t* text) override;
    void SetShowCancel(bool showCancel) override;
    void SetAreaColour(int32_t colour) override;
    void SetFont(ResourceRef* font) override;
    Signal* OkSignal() override { return m_okSignal; }
    Signal* CancelSignal() override { return m_cancelSignal; }
    bool IsConfirmed() const override { return m_confirmed; }
    bool IsCancelled() const override { return m_cancelled; }

private:
    void OnCancelClicked(const EventArgs& args);
    void OnOkClicked(const EventArgs& args);

    CVxFontStyle m_fontStyle;
    bool m_showCancel = false;
    bool m_cancelled = false;
    bool m_confirmed = false;
    // Counts the showings, so that an answer can tell whether its handlers showed the box anew.
    uint32_t m_showings = 0;
    CVxFrameSkinButton* m_cancelButton = nullptr;
    CVxFrameSkinButton* m_okButton = nullptr;
    CVxFrameText* m_textFrame = nullptr;
    Signal* m_cancelSignal;
    Signal* m_okSignal;
    Handler* m_cancelHandler;
    Handler* m_okHandler;
    String m_initialText;
};
