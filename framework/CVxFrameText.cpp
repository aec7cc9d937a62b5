// The text frame: construction, editing keys and taps, scrolling and painting.
//
// Taps are hit-tested relative to the view (the frame inset by 2 pixels), the same origin the
// layout places its tokens from, and only after the layout is current, so a tap never meets a
// token's rectangle from an earlier layout.
//
// The scroll bar covers the frame's right edge; whether it shows follows from the layout, which
// follows from the width. The text is laid out in the full width first, and only a text that
// scrolls there is laid out again beside the bar: narrower lines only add lines, so it still
// scrolls and the choice holds.
#include "framework/CVxFrameText.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"

#include <algorithm>

namespace {

constexpr int kViewInset = 2;
// The room left below the last line of a text that scrolls, when scrolled to its end: the
// fonts' descenders reach the bottom of their lines.
constexpr int kLastLineClearance = 2;

bool IsBlankLine(const TextLayout::Line& line) {
    for (const ItemRef<TextToken>* ref : line.Items()) {
        if (ref->Get()->IsWord()) {
            return false;
        }
    }
    return true;
}

// Both texts' characters, a text without a buffer counting as the empty one.
bool SameText(const String& a, const String& b) {
    if (a.Length() == 0 || b.Length() == 0) {
        return a.Length() == b.Length();
    }
    return a.Equals(b.Buffer());
}

} // namespace

CVxFrameText::CVxFrameText(const CVxFrameTextParams& params)
    : CVxFrame(params), m_layout(std::make_unique<TextLayout>()) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->TextFrame();
    }
    m_changedSignal = CreateSignal(u"", u"");
    m_enterSignal = CreateSignal(u"", u"");
    m_scrollHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameText>(this, &CVxFrameText::OnScrollBarChanged));
    m_name.Assign(params.m_name);
    m_centred = params.m_centred;
    m_rightAligned = params.m_rightAligned;
    m_clearOnFirstEdit = params.m_clearOnFirstEdit;
    m_editable = params.m_editable;
    m_hasScrollBar = params.m_scrollBar;
    // Centred first, then right-aligned, each clearing the other: asked for both, the text is
    // right-aligned.
    if (m_rightAligned) {
        m_centred = false;
    }
    m_layout->SetCentred(m_centred);
    m_layout->SetRightAligned(m_rightAligned);
    m_layout->MarkDirty();
    m_layout->Layout();
    m_layout->SetFont(m_style.m_font.Font());
    m_layout->SetSingleLine(params.m_singleLine);
    // A word wider than the frame would be cut off at its edge; an edited text keeps its words
    // whole for the caret.
    m_layout->SetBreakLongWords(!params.m_editable);
    SetText(params.m_text);
    SetFocusable(params.m_editable);
    if (params.m_scrollBar) {
        CreateScrollBar();
    }
}

CVxFrameText::~CVxFrameText() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.ActiveText() == this) {
        stylus.SetActiveText(nullptr);
    }
    m_layout->EndEditing();
}

// The view's inset is 2 pixels on every screen, and a read-only text's lines keep the theme's
// margin between their ink and the border: the side room is what the border and the margin take
// beyond the inset, on every screen (1 pixel on low-res ones and 3 on hi-res ones, with the
// border shown). An edited text keeps the view's whole width for its caret.
int CVxFrameText::SideRoom() const {
    const CVxTheme* theme = CVxTheme::Instance();
    if (m_editable || theme == nullptr) {
        return 0;
    }
    const int border = m_style.m_borderShown ? 1 : 0;
    return std::max(0, border + theme->TextMargin() - kViewInset);
}

// Beside the bar the text keeps the same gap from the bar as from the border.
Rect CVxFrameText::ViewRect() {
    m_layout->SetSideRoom(SideRoom());
    const Rect& r = GetRect();
    Rect view{r.left + kViewInset, r.top + kViewInset, r.right - kViewInset, r.bottom - kViewInset};
    if (m_scrollBar == nullptr) {
        return view;
    }
    if (m_refit || m_layout->IsDirty() || !(view == m_wideView)) {
        m_refit = false;
        m_wideView = view;
        m_layout->SetView(view);
        m_layout->Layout();
        FitScroll(view.Height());
        m_besideBar = m_lastScroll > m_firstScroll;
    }
    if (m_besideBar) {
        view.right = std::max(view.left, m_scrollBar->GetRect().left - kViewInset);
    }
    return view;
}

// Without a scroll bar the text scrolls as the layout says. With one, the empty lines at either
// end of a read-only text do not count, and those at the start are given up, as few as will do,
// before the text scrolls at all; a text that scrolls anyway gives them all up and keeps the
// clearance below its last line.
void CVxFrameText::FitScroll(int viewHeight) {
    if (m_scrollBar == nullptr) {
        m_firstScroll = 0;
        m_lastScroll = m_layout->ScrollRange();
        return;
    }
    PtrArray<TextLayout::Line>& lines = m_layout->Lines();
    int lead = 0;
    int end = lines.Count();
    if (!m_editable) {
        while (lead < end && IsBlankLine(*lines.GetAt(lead))) {
            ++lead;
        }
        while (end > lead && IsBlankLine(*lines.GetAt(end - 1))) {
            --end;
        }
    }
    const int h = m_layout->LineHeight();
    const int inked = end * h;
    if (inked - lead * h <= viewHeight) {
        m_firstScroll = std::clamp(inked + kLastLineClearance - viewHeight, 0, lead * h);
        m_lastScroll = m_firstScroll;
    } else {
        m_firstScroll = lead * h;
        m_lastScroll = inked + kLastLineClearance - viewHeight;
    }
}

void CVxFrameText::ScrollToStart() {
    m_layout->SetScroll(0);
    Invalidate();
}

int CVxFrameText::GetHeight() {
    return m_layout->Lines().Count() * m_layout->LineHeight();
}

void CVxFrameText::CreateScrollBar() {
    CVxFrameScrollBarParams* params = new CVxFrameScrollBarParams;
    params->m_draggable = true;
    params->m_autoHide = true;
    params->m_vertical = true;
    params->m_min = 0.0f;
    params->m_max = 100.0f;
    params->m_thumbStart = 40.0f;
    params->m_thumbEnd = 60.0f;
    params->m_focusable = true;
    m_scrollBar = new CVxFrameScrollBar(*params);
    AddChild(m_scrollBar);
    delete params;
    m_scrollBar->ChangedSignal()->Connect(m_scrollHandler);
}

// A scroll bar that was never given a width takes its style's thickness.
void CVxFrameText::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    if (m_scrollBar != nullptr) {
        int width = m_scrollBar->GetWidth();
        if (width <= 0) {
            width = m_scrollBar->Thickness();
        }
        m_scrollBar->SetBounds(right - width, top, right, bottom);
    }
}

void CVxFrameText::ClearPlaceholder() {
    if (m_clearOnFirstEdit) {
        m_clearOnFirstEdit = false;
        SetText(String(u""));
    }
}

void CVxFrameText::CommitText() {
    const String& text = m_layout->GetText();
    if (!SameText(text, m_layout->Source())) {
        m_layout->SetSource(text);
        m_layout->MarkDirty();
        m_layout->Tokenise();
    }
}

const String& CVxFrameText::GetSourceText() {
    return m_layout->Source();
}

TextLayout& CVxFrameText::GetLayout() {
    return *m_layout;
}

const String& CVxFrameText::GetText() {
    return m_layout->GetText();
}

void CVxFrameText::CaretLeft() {
    m_layout->CaretLeft();
    Invalidate();
}

void CVxFrameText::CaretRight() {
    m_layout->CaretRight();
    Invalidate();
}

void CVxFrameText::CaretVertically(bool up) {
    if (m_layout->IsEditing()) {
        m_layout->SetView(ViewRect());
        m_layout->Layout();
        const TextToken* caret = m_layout->CaretToken();
        const int x = m_layout->CaretOffsetInToken() + caret->m_rect.left + 2;
        const int y = up ? caret->m_rect.top - m_layout->Scroll() - 1
                         : caret->m_rect.bottom - m_layout->Scroll() + 1;
        m_layout->HitTest(x, y);
    }
    Invalidate();
}

void CVxFrameText::CaretUp() {
    CaretVertically(true);
}

void CVxFrameText::CaretDown() {
    CaretVertically(false);
}

void CVxFrameText::InsertTypedChar() {
    m_layout->InsertChar(static_cast<char16_t>(Keyboard::Instance().Key()));
    NotifyChanged();
}

// The caret right after a soft break stands where the stop before the break does: one more
// step left, so Backspace deletes the character before the caret and not the one after it.
void CVxFrameText::Backspace() {
    bool moved = m_layout->CaretLeft();
    if (moved) {
        const int index = m_layout->Tokens().IndexOf(m_layout->CaretToken());
        const TextToken* next = m_layout->Tokens().GetAt(index + 1);
        if (next != nullptr && next->IsSoftBreak()) {
            moved = m_layout->CaretLeft();
        }
    }
    if (moved) {
        m_layout->DeleteForward();
    }
    NotifyChanged();
}

void CVxFrameText::DeleteForward() {
    m_layout->DeleteForward();
    NotifyChanged();
}

void CVxFrameText::Enter() {
    m_layout->InsertNewline();
    m_enterSignal->Fire(0, 0, this, 0);
    NotifyChanged();
}

void CVxFrameText::InsertSpace() {
    m_layout->InsertSpace();
    NotifyChanged();
}

void CVxFrameText::OnDoubleTap() {}

void CVxFrameText::OnTap() {
    StylusState& stylus = StylusState::Instance();
    if (m_editable) {
        if (m_layout->IsEditing()) {
            Invalidate();
        } else {
            ClearPlaceholder();
            BeginEdit();
            stylus.SetCapture(this);
        }
    }
    const Rect view = ViewRect();
    m_layout->SetView(view);
    m_layout->Layout();
    m_layout->HitTest(stylus.LastX() - view.left, stylus.LastY() - view.top);
}

void CVxFrameText::NotifyChanged() {
    m_changedSignal->Fire(0, 0, this, 0);
    Invalidate();
}

void CVxFrameText::OnScrollBarChanged(const EventArgs&) {
    m_layout->SetScroll(static_cast<int>(m_scrollBar->ThumbStart()));
    Invalidate();
}

void CVxFrameText::SetViewRect(const Rect& rect) {
    m_layout->SetView(rect);
    m_layout->Layout();
    Invalidate();
}

void CVxFrameText::SetCentred(bool centred) {
    m_refit = true;
    m_centred = centred;
    if (centred) {
        m_rightAligned = false;
    }
    m_layout->SetCentred(m_centred);
    m_layout->SetRightAligned(m_rightAligned);
    m_layout->MarkDirty();
    m_layout->Layout();
    Invalidate();
}

void CVxFrameText::SetRightAligned(bool rightAligned) {
    m_refit = true;
    m_rightAligned = rightAligned;
    if (rightAligned) {
        m_centred = false;
    }
    m_layout->SetCentred(m_centred);
    m_layout->SetRightAligned(m_rightAligned);
    m_layout->MarkDirty();
    m_layout->Layout();
    Invalidate();
}

void CVxFrameText::SetFont(const ResourceRef& font) {
    m_refit = true;
    m_style.m_font.SetFont(font);
    m_layout->SetFont(font);
    Invalidate();
}

void CVxFrameText::SetSingleLine(bool singleLine) {
    m_layout->SetSingleLine(singleLine);
}

void CVxFrameText::SetText(const String& text) {
    if (!SameText(text, m_layout->Source())) {
        m_layout->SetSource(text);
        m_layout->MarkDirty();
        m_layout->Tokenise();
    }
    NotifyChanged();
}

void CVxFrameText::BeginEdit() {
    StylusState& stylus = StylusState::Instance();
    if (auto* other = dynamic_cast<CVxFrameText*>(stylus.ActiveText()); other && other != this) {
        other->EndEdit();
    }
    m_layout->BeginEditing();
    stylus.SetActiveText(this);
    Invalidate();
}

void CVxFrameText::EndEdit() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.ActiveText() == this) {
        stylus.SetActiveText(nullptr);
    }
    m_layout->EndEditing();
    Invalidate();
}

void CVxFrameText::OnStylus() {
    const StylusState& stylus = StylusState::Instance();
    if (stylus.IsSecondTap()) {
        OnDoubleTap();
    } else if (stylus.IsDown()) {
        OnTap();
    }
}

void CVxFrameText::OnReleaseResources() {
    m_layout->EndEditing();
}

void CVxFrameText::DispatchKey() {
    CVxFrame::DispatchKey();
    Keyboard& keyboard = Keyboard::Instance();
    if (!m_layout->IsEditing() || keyboard.Consumed()) {
        return;
    }
    if (HasFocus() && keyboard.Action()) {
        OnTap();
        keyboard.SetConsumed(true);
        return;
    }
    const bool typed = keyboard.CharacterAvailable();
    if (keyboard.Left()) {
        CaretLeft();
    } else if (keyboard.Right()) {
        CaretRight();
    } else if (keyboard.Up()) {
        CaretUp();
    } else if (keyboard.Down()) {
        CaretDown();
    } else if (keyboard.Enter()) {
        Enter();
    } else if (typed && keyboard.Key() == u' ') {
        InsertSpace();
    } else if (keyboard.Delete()) {
        DeleteForward();
    } else if (keyboard.Backspace()) {
        Backspace();
    } else if (typed) {
        InsertTypedChar();
    }
    keyboard.SetConsumed(true);
}

void CVxFrameText::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBackground(image, clip, alpha);
    PaintText(image, clip, alpha);
    if (m_scrollBar != nullptr) {
        const float height = static_cast<float>(GetRect().Height());
        const float min = static_cast<float>(m_firstScroll);
        const float max = static_cast<float>(m_lastScroll) + height;
        m_scrollBar->SetRange(min, max);
        if (m_lastScroll <= m_firstScroll) {
            m_scrollBar->SetThumb(min, max);
        } else {
            const float scroll = static_cast<float>(m_layout->Scroll());
            m_scrollBar->SetThumb(scroll, scroll + height);
        }
    }
}

void CVxFrameText::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    if (m_style.m_backgroundShown) {
        image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_backgroundOpacity), r.left,
                        r.top, r.right, r.bottom, m_style.m_backgroundColour);
    }
    if (m_style.m_borderShown) {
        image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_borderColour);
    }
}

void CVxFrameText::ScrollToCaret(const Rect& view) {
    const TextToken* caret = m_layout->CaretToken();
    if (caret == nullptr) {
        return;
    }
    const int top = caret->m_rect.top;
    const int bottom = caret->m_rect.bottom;
    const int scroll = m_layout->Scroll();
    if (bottom - top > view.Height()) {
        m_layout->SetScroll(top);
    } else if (view.top + top - scroll < view.top - 1) {
        m_layout->SetScroll(top);
    } else if (view.top + bottom - scroll > view.bottom) {
        m_layout->SetScroll(bottom + view.top - view.bottom);
    }
}

void CVxFrameText::PaintText(Image* image, const Rect& clip, int alpha) {
    const Rect view = ViewRect();
    m_layout->SetView(view);
    m_layout->Layout();
    FitScroll(view.Height());
    const bool editing = m_layout->IsEditing();
    if (editing) {
        ScrollToCaret(view);
    } else if (m_scrollBar != nullptr) {
        m_layout->SetScroll(std::clamp(m_layout->Scroll(), m_firstScroll, m_lastScroll));
    }
    const int opacity = Image::CombineOpacity(alpha, m_style.m_textOpacity);
    const int offset = LineOffset(view);
    const int scroll = m_layout->Scroll() - offset;
    Rect textView = view;
    if (offset != 0) {
        const int border = m_style.m_borderShown ? 1 : 0;
        textView.top = GetRect().top + border;
        textView.bottom = GetRect().bottom - border;
    }
    const Rect textClip = clip.Intersect(textView);
    Image* scratch = CVxTheme::ScratchText();
    for (TextLayout::Line* line : m_layout->Lines()) {
        for (const ItemRef<TextToken>* ref : line->Items()) {
            TextToken& token = *ref->Get();
            if (token.IsWord() || token.IsSpace()) {
                const int x = view.left + token.m_rect.left;
                const int y = view.top + token.m_rect.top - scroll;
                token.m_text.SetStyle(m_style.m_font.Colour());
                token.m_text.Draw(textClip, opacity, x, y, x + token.m_rect.Width(),
                                  y + token.m_rect.Height(), 0, 0, scratch, image, false, false);
            }
            if (editing && &token == m_layout->CaretToken()) {
                PaintCaret(image, clip, opacity, view, token, scroll);
            }
        }
    }
}

// The glyphs of a strip start one row below its top, the marker row: a line's ink takes its
// height less one. A single line in a view lower than that would lose its descenders to the
// lower border (the save-name field is 17 pixels high, its view 13): it is centred on the
// frame's inside instead, the same distance above the view's top as it would overhang below.
int CVxFrameText::LineOffset(const Rect& view) {
    const int rows = m_layout->LineHeight() - 1;
    if (!m_layout->IsSingleLine() || m_layout->Lines().Count() != 1 || rows <= view.Height()) {
        return 0;
    }
    const Rect& r = GetRect();
    const int border = m_style.m_borderShown ? 1 : 0;
    const int inside = r.Height() - 2 * border;
    return r.top + border + (inside - rows) / 2 - view.top;
}

void CVxFrameText::PaintCaret(Image* image, const Rect& clip, int opacity, const Rect& view,
                              const TextToken& token, int scroll) {
    const int x = view.left + token.m_rect.left + m_layout->CaretOffsetInToken();
    const int top = view.top + token.m_rect.top - scroll - 1;
    const int bottom = view.top + token.m_rect.bottom - scroll - 1;
    const Rect caretClip = clip.Intersect(GetRect());
    for (int column : {x, x - 1}) {
        image->DrawLine(caretClip, opacity, column, top, column, bottom, m_style.m_caretColour);
    }
}
