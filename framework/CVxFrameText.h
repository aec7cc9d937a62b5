// CVxFrameText: the framework's text box. It shows a text word-wrapped inside its rectangle
// (inset 2 pixels on every side, also on hi-res screens), left-aligned, centred or
// right-aligned, over an optional background and border, with an optional auto-hiding vertical
// scroll bar, and can be made editable: a tap starts editing and places the caret, and while
// editing every key that reaches the frame is consumed. At most one text frame in the program
// edits at a time: the stylus state's active text names it.
//
// The text layout engine does the wrapping, the caret and the edits; this frame decides when it
// runs, draws what it laid out and reports through two signals: changed (after every edit and
// every SetText, even one that changes nothing) and enter.
//
// A read-only text's lines keep the theme's margin between their ink and the border, and a
// single line taller than the view (the save-name field's) is centred on the frame's inside, so
// that its descenders show.
//
// With a scroll bar, the text wraps in the width the bar leaves while the bar shows, and a text
// that scrolls ends its last line clear of the bottom border. A read-only text that is taller
// than its view first gives up the empty lines it starts and ends with: they only centre a short
// message, and the view shows from its first scroll position on. A read-only text breaks a word
// too wide for a line of its own where the line ends.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameTextParams.h"
#include "framework/CVxTextFrameStyle.h"
#include "media/TextLayout.h"

#include <memory>

class CVxFrameScrollBar;
class EventArgs;
class Handler;
class Signal;

class CVxFrameText : public CVxFrame {
public:
    explicit CVxFrameText(const CVxFrameTextParams& params);
    ~CVxFrameText() override;

    Signal* ChangedSignal() { return m_changedSignal; }
    Signal* EnterSignal() { return m_enterSignal; }
    CVxTextFrameStyle& Style() { return m_style; }
    CVxFrameScrollBar* ScrollBar() { return m_scrollBar; }
    const String& Name() const { return m_name; }
    bool IsEditable() const { return m_editable; }
    bool IsPlaceholderPending() const { return m_clearOnFirstEdit; }
    // Where the text is laid out: the frame's rectangle inset by 2 pixels, less the scroll bar's
    // width while the bar shows.
    Rect ViewRect();
    // The scroll positions the text can take, in pixels, as of the last paint: the first is
    // above 0 where a read-only text gives up its leading empty lines.
    int FirstScroll() const { return m_firstScroll; }
    int LastScroll() const { return m_lastScroll; }
    // Shows the text from its first scroll position at the next paint.
    void ScrollToStart();

    // Laid-out lines times the font's line height.
    int GetHeight() override;
    void DispatchKey() override;
    void OnStylus() override;
    // A hidden frame shows no caret.
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

    virtual void ClearPlaceholder();
    // Makes the edited text the source; the caret returns to the first stop when it changed.
    virtual void CommitText();
    virtual const String& GetSourceText();
    virtual TextLayout& GetLayout();
    // The text rebuilt from the edited tokens.
    virtual const String& GetText();
    virtual void CaretLeft();
    virtual void CaretRight();
    virtual void CaretUp();
    virtual void CaretDown();
    virtual void InsertTypedChar();
    virtual void Backspace();
    virtual void DeleteForward();
    virtual void Enter();
    virtual void InsertSpace();
    virtual void OnDoubleTap();
    virtual void OnTap();
    virtual void NotifyChanged();
    virtual void OnScrollBarChanged(const EventArgs& args);
    virtual void SetViewRect(const Rect& rect);
    virtual void SetCentred(bool centred);
    virtual void SetRightAligned(bool rightAligned);
    virtual void SetFont(const ResourceRef& font);
    virtual void SetSingleLine(bool singleLine);
    virtual void SetText(const String& text);
    virtual void BeginEdit();
    virtual void EndEdit();
    virtual void CreateScrollBar();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintText(Image* image, const Rect& clip, int alpha);

private:
    // The pixels a line keeps free at each end of the view.
    int SideRoom() const;
    // Puts the caret where a tap one pixel above or below the caret's line would.
    void CaretVertically(bool up);
    // Scrolls just enough to show the caret's token.
    void ScrollToCaret(const Rect& view);
    // The scroll positions of the text laid out in a view that high.
    void FitScroll(int viewHeight);
    // How far a single line is drawn below the view's top, negative when above it.
    int LineOffset(const Rect& view);
    // scroll: how far the text is drawn above the view's top.
    void PaintCaret(Image* image, const Rect& clip, int opacity, const Rect& view,
                    const TextToken& token, int scroll);

    CVxTextFrameStyle m_style;
    Signal* m_changedSignal;
    Signal* m_enterSignal;
    Handler* m_scrollHandler;
    bool m_centred;
    bool m_rightAligned;
    bool m_clearOnFirstEdit;
    bool m_editable;
    bool m_hasScrollBar;
    CVxFrameScrollBar* m_scrollBar = nullptr;
    // Whether the scroll bar shows, decided on the layout in the full width (wideView); a text
    // that needs the bar there needs it in the narrower view too.
    Rect m_wideView;
    bool m_besideBar = false;
    bool m_refit = true;
    int m_firstScroll = 0;
    int m_lastScroll = 0;
    std::unique_ptr<TextLayout> m_layout;
    String m_name;
};
