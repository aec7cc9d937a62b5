// CVxFrameMainWindow: construction in its fixed order, the bars, and the layout of the strip,
// the keyboard with its toggle, the corner frame and the client.
#include "framework/CVxFrameMainWindow.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameFileDialog.h"
#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxFrameRoot.h"
#include "framework/CVxFrameStrip.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

// Render steps of the corner frame's repainting after start.
constexpr int32_t kCornerRepaintFrames = 1000;
// The corner frame's size and the toggle's width, in 240 x 320 pixels.
constexpr int kCornerWidth = 115;
constexpr int kCornerHeight = 35;
constexpr int kToggleWidth = 24;

} // namespace

CVxFrameMainWindow::CVxFrameMainWindow(const CVxFrameMainWindowParams& params)
    : CVxFrame(params),
      m_checkedHandler(CreateHandler(
          u"", u"", new MemberDelegate<CVxFrameMainWindow>(this, &CVxFrameMainWindow::OnToggle))),
      m_uncheckedHandler(CreateHandler(
          u"", u"", new MemberDelegate<CVxFrameMainWindow>(this, &CVxFrameMainWindow::OnToggle))),
      m_hasKeyboard(params.m_hasKeyboard), m_keyboardShown(params.m_keyboardShown),
      m_showBars(params.m_showBars), m_content(params.m_content),
      m_useContent(params.m_useContent) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->MainWindow();
    }
    // Without a content frame the flag is forced off, so everywhere below a set m_useContent
    // guarantees a non-null m_content.
    if (m_content == nullptr) {
        m_useContent = false;
    }
    // The content is given this window as its parent but is not added as a child; SetClient at the
    // end puts it in place.
    if (m_useContent) {
        m_content->SetParent(this);
    }
    // The browser is created even when the content will be shown. The calls after it add the
    // children in a fixed order: strip, keyboard, toggle, corner frame.
    m_browser = CVxFrameMainWindow::CreateBrowser();
    m_strip = CVxFrameMainWindow::CreateStrip();
    CVxFrameMainWindow::CreateKeyboard();
    // The toggle exists only when CreateKeyboard made one. Checking and unchecking both end in
    // OnToggle, which needs no argument because SyncKeyboard reads the state from the button
    // itself.
    if (m_sipButton != nullptr) {
        m_sipButton->CheckedSignal()->Connect(m_checkedHandler);
        m_sipButton->UncheckedSignal()->Connect(m_uncheckedHandler);
    }
    m_cornerFrame = CVxFrameMainWindow::CreateCornerFrame();
    SetClient(m_useContent ? m_content : m_browser);
}

// The browser goes first, out of the client's place, so the frame part never reaches it.
CVxFrameMainWindow::~CVxFrameMainWindow() {
    if (GetClient() == m_browser) {
        DetachClient();
    }
    delete m_browser;
    m_browser = nullptr;
}

void CVxFrameMainWindow::OnToggle(const EventArgs&) {
    SyncKeyboard();
}

// Makes the same choice as the constructor, so it brings back the regular client after another
// frame has been set in its place.
void CVxFrameMainWindow::ShowClient() {
    SetClient(m_useContent ? m_content : m_browser);
}

// The cast yields null for a missing content as well as for one that is not a root frame, and then
// nothing happens. m_useContent is not consulted, so a root content gets the call even while the
// browser is the client.
void CVxFrameMainWindow::CreateContent(int flags) {
    if (auto* root = dynamic_cast<CVxFrameRoot*>(m_content)) {
        root->CreateContent(flags);
    }
}

// The record serves only the construction and is deleted at once. The browser is not added as a
// child, so the destructor has to delete it.
CVxFrameFileDialog* CVxFrameMainWindow::CreateBrowser() {
    auto* record = new CVxFrameFileDialogParams;
    auto* browser = new CVxFrameFileDialog(*record);
    delete record;
    return browser;
}

CVxFrame* CVxFrameMainWindow::CreateCornerFrame() {
    CVxFrameParams record;
    record.m_repaintFrames = kCornerRepaintFrames;
    record.m_notStylusTarget = true;
    auto* corner = new CVxFrame(record);
    AddChild(corner);
    return corner;
}

// The toggle starts checked when the keyboard starts shown, so its first tap hides it.
void CVxFrameMainWindow::CreateKeyboard() {
    // Leaving early keeps m_keyboard and m_sipButton null, which is what the layout, SyncKeyboard
    // and the constructor test for.
    if (!m_hasKeyboard) {
        return;
    }
    CVxFrameParams record;
    m_keyboard = new CVxFrameKeyboard(record);
    AddChild(m_keyboard);
    m_keyboard->SetVisible(m_keyboardShown);
    auto* button = new CVxFrameButtonParams;
    button->m_name.Set(u"SIPButton");
    button->m_caption.Set(u"K");
    button->m_toggle = true;
    button->m_checked = m_keyboardShown;
    m_sipButton = new CVxFrameButton(*button);
    delete button;
    AddChild(m_sipButton);
}

CVxFrameStrip* CVxFrameMainWindow::CreateStrip() {
    CVxFrameParams record;
    auto* strip = new CVxFrameStrip(record);
    AddChild(strip);
    return strip;
}

// The visibility is set from the button's state rather than flipped, so calling this twice changes
// nothing and the two cannot drift apart.
void CVxFrameMainWindow::SyncKeyboard() {
    if (m_keyboard != nullptr && m_sipButton != nullptr) {
        m_keyboard->SetVisible(m_sipButton->IsPressed());
    }
}

void CVxFrameMainWindow::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBars(image, clip, alpha);
}

void CVxFrameMainWindow::PaintBars(Image* image, const Rect& clip, int alpha) {
    if (!m_showBars) {
        return;
    }
    const Rect& r = GetRect();
    // With the window's top at 0 and a bar height of 20, the line is drawn at y 20, and
    // LayoutClient starts the client at 21 to keep it visible.
    const int topLine = r.top + m_style.m_topBarHeight;
    image->FillRect(clip, alpha, r.left, r.top, r.right, topLine, m_style.m_barColour);
    image->DrawLine(clip, alpha, r.left, topLine, r.right - 1, topLine, m_style.m_barLineColour);
    // The bottom line is drawn after the fill and on the fill's first row, so the order matters;
    // the client's bottom bound is this same y.
    const int bottomLine = r.bottom - m_style.m_bottomBarHeight;
    image->FillRect(clip, alpha, r.left, bottomLine, r.right, r.bottom, m_style.m_barColour);
    image->DrawLine(clip, alpha, r.left, bottomLine, r.right - 1, bottomLine,
                    m_style.m_barLineColour);
}

// The corner frame keeps to the screen's corner whatever the main window's rectangle.
void CVxFrameMainWindow::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const ScreenInfo& screen = Graphics::Instance().Screen();
    const int scale = screen.IsHiRes() ? 2 : 1;
    const int w = screen.Width();
    const int h = screen.Height();
    // On a 240 x 320 screen this gives the rectangle from (125, 285) to (240, 320).
    m_cornerFrame->SetBounds(w - kCornerWidth, h - kCornerHeight, w, h);
    const int bh = m_style.m_bottomBarHeight;
    // Without bars this equals the bottom edge, so the strip gets no height and the keyboard
    // reaches down to the window's edge. The toggle keeps the bar's height in both cases.
    const int above = m_showBars ? bottom - bh : bottom;
    m_strip->SetBounds(left, above, right, bottom);
    if (m_sipButton != nullptr) {
        m_sipButton->SetBounds(right - kToggleWidth * scale, bottom - bh, right, bottom);
    }
    // The keyboard is placed even while hidden, so the toggle can show it later without a new
    // layout.
    if (m_keyboard != nullptr) {
        const int kh = m_keyboard->GetHeight();
        m_keyboard->SetBounds(left, above - kh, right, above);
    }
}

void CVxFrameMainWindow::LayoutClient(int left, int top, int right, int bottom) {
    CVxFrame* client = GetClient();
    if (client == nullptr) {
        return;
    }
    // Only a visible keyboard takes room from the client. With a window from 0 to 320, bars of 20
    // and a keyboard of 80, the client runs from 21 to 220 and the keyboard from 220 to 300.
    if (m_keyboard != nullptr && m_keyboard->IsVisible()) {
        bottom -= m_keyboard->GetHeight();
    }
    if (m_showBars) {
        client->SetBounds(left, top + m_style.m_topBarHeight + 1, right,
                          bottom - m_style.m_bottomBarHeight);
    } else {
        client->SetBounds(left, top, right, bottom);
    }
}
