// CVxFrameAppBar: the two buttons, their links to the application's handlers, the show
// handlers and the layout.
#include "framework/CVxFrameAppBar.h"

#include "foundation/EventArgs.h"
#include "foundation/Handler.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxTheme.h"
#include "media/Graphic.h"

// Builds a bar that owns two image buttons and ties them to the rest of the program: clicks go out
// to handlers looked up by name, show events come in through two handlers made here, and layout
// places both buttons. The order of construction matters, since the style supplies the size and
// cells the buttons are built from, and the click links need the buttons to exist. Painting and
// layout go on reading that same style copy.
CVxFrameAppBar::CVxFrameAppBar(const CVxFrameAppBarParams& params)
    : CVxFrame(params), m_showShutdown(params.m_showShutdown),
      m_showMinimise(params.m_showMinimise), m_centred(params.m_centred) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->AppBar();
    }
    // Virtual calls made here stop at this class, so a derived class's override does not run; the
    // qualified name makes that plain.
    CVxFrameAppBar::CreateButtons();
    m_showShutdownHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameAppBar>(this, &CVxFrameAppBar::OnShowShutdown));
    m_showMinimiseHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameAppBar>(this, &CVxFrameAppBar::OnShowMinimise));
    // The lookup happens once, so a handler registered after the bar is built stays unlinked.
    if (Handler* minimise = HandlerRegistry::FindApplicationHandler(u"Minimise")) {
        m_minimiseButton->ClickSignal()->Connect(minimise);
    }
    if (Handler* shutdown = HandlerRegistry::FindApplicationHandler(u"Shutdown")) {
        m_shutdownButton->ClickSignal()->Connect(shutdown);
    }
}

CVxFrameAppBar::~CVxFrameAppBar() = default;

// One record serves both buttons: name and cells are changed between the two constructions, and it
// can be deleted afterwards because a frame works from its own copy.
void CVxFrameAppBar::CreateButtons() {
    auto* record = new CVxFrameImageButtonParams;
    record->m_cellWidth = m_style.m_buttonSize;
    record->m_cellHeight = m_style.m_buttonSize;
    record->m_image.BindTo(m_style.m_buttonImage, false);
    record->m_name.Set(u"ButtonShutdown");
    record->m_normalCell = m_style.m_shutdownCell;
    // The pressed picture must sit in the cell right after the normal one: with a shutdown cell of
    // 4, pressed shows 5.
    record->m_pressedCell = m_style.m_shutdownCell + 1;
    m_shutdownButton = new CVxFrameImageButton(*record);
    record->m_name.Set(u"ButtonMinimise");
    record->m_normalCell = m_style.m_minimiseCell;
    record->m_pressedCell = m_style.m_minimiseCell + 1;
    m_minimiseButton = new CVxFrameImageButton(*record);
    delete record;
    const bool shown[] = {m_showShutdown, m_showMinimise};
    CVxFrameImageButton* buttons[] = {m_shutdownButton, m_minimiseButton};
    for (int i = 0; i < 2; ++i) {
        buttons[i]->Style().m_normalOpacity = 255;
        buttons[i]->Style().m_pressedOpacity = 255;
        AddChild(buttons[i]);
        // A hidden button is still created and added, so the show handlers can reveal it later and
        // LayoutChildren can place it without a null check.
        buttons[i]->SetVisible(shown[i]);
    }
}

void CVxFrameAppBar::ShowButton(CVxFrameImageButton* button, const EventArgs& args) {
    const auto* shown = reinterpret_cast<const bool*>(args.Data());
    // Without data the visibility stays as it was, and only the repaint is asked for.
    if (shown != nullptr) {
        button->SetVisible(*shown);
    }
    Invalidate();
}

void CVxFrameAppBar::OnShowShutdown(const EventArgs& args) {
    ShowButton(m_shutdownButton, args);
}

void CVxFrameAppBar::OnShowMinimise(const EventArgs& args) {
    ShowButton(m_minimiseButton, args);
}

void CVxFrameAppBar::OnReleaseResources() {
    m_style.m_buttonImage.Release();
    m_style.m_barImage.Release();
}

// The framework theme leaves the bar image unbound: then the buttons are all there is to draw.
void CVxFrameAppBar::PaintSelf(Image* image, const Rect& clip, int alpha) {
    Graphic* bar = m_style.m_barImage.Get();
    if (bar == nullptr) {
        return;
    }
    const Rect& r = GetRect();
    bar->Blit(clip, alpha, 0, 0, r.right - r.left, r.bottom - r.top, r.left, r.top, image);
}

void CVxFrameAppBar::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const int s = m_style.m_buttonSize;
    const int w = right - left;
    const int h = bottom - top;
    int shutdownX;
    int shutdownY;
    int minimiseX;
    int minimiseY;
    // A square bar counts as tall and stacks its buttons.
    if (w > h) {
        shutdownY = minimiseY = m_centred ? top + h / 2 - s / 2 : top;
        // With left 0, w 200 and s 32, packed buttons start at 168 (shutdown) and 136 (minimise),
        // centred ones at 134 and 34.
        shutdownX = m_centred ? left + (w / 4) * 3 - s / 2 : left + w - s;
        minimiseX = m_centred ? left + w / 4 - s / 2 : left + w - 2 * s;
    } else {
        shutdownX = minimiseX = m_centred ? left + w / 2 - s / 2 : left + w - s;
        // Stacking puts shutdown first: with top 0, h 200 and s 32, packed tops are 0 and 32,
        // centred tops 34 and 134.
        shutdownY = m_centred ? top + h / 4 - s / 2 : top;
        minimiseY = m_centred ? top + (h / 4) * 3 - s / 2 : top + s;
    }
    m_shutdownButton->SetBounds(shutdownX, shutdownY, shutdownX + s, shutdownY + s);
    m_minimiseButton->SetBounds(minimiseX, minimiseY, minimiseX + s, minimiseY + s);
}
