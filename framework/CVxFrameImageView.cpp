// CVxFrameImageView: the cell stepping with its repeat, the layout of the buttons and the zoom
// and pan controls, and the painting.
#include "framework/CVxFrameImageView.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameSlider.h"
#include "framework/CVxTheme.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/ScaledPlacement.h"
#include "media/StylusState.h"

#include <algorithm>

namespace {

// The buttons' width on a lo-res screen; doubled on hi-res ones.
constexpr int kButtonWidth = 10;
// The slider's lower end. Being above zero, it keeps the zoom ratios usable after a slider change.
constexpr float kMinZoom = 0.1f;

} // namespace

// The order of the steps matters: the handlers come first because the Create methods connect them,
// and the zoom and its limits are already set when the slider copies them. Virtual methods called
// from here run this class's versions, not those of a derived class.
CVxFrameImageView::CVxFrameImageView(const CVxFrameImageViewParams& params)
    : CVxFrame(params), m_hasButtons(params.m_buttons), m_pan(params.m_pan),
      m_clampPan(params.m_clampPan), m_hasZoomSlider(params.m_zoomSlider),
      m_hasVerticalScrollBar(params.m_verticalScrollBar),
      m_hasHorizontalScrollBar(params.m_horizontalScrollBar), m_cell(params.m_cell),
      m_cellHeight(params.m_cellHeight), m_cellWidth(params.m_cellWidth),
      m_cellLink(params.m_cellLink), m_panX(params.m_panX), m_panY(params.m_panY),
      m_zoom(params.m_zoom), m_defaultZoom(params.m_defaultZoom), m_maxZoom(params.m_maxZoom),
      m_margins(params.m_margins), m_anchorTopLeft(params.m_anchorTopLeft) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->ImageView();
    }
    using View = CVxFrameImageView;
    m_prevHandler = CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnPrevClicked));
    m_nextHandler = CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnNextClicked));
    m_verticalHandler =
        CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnVerticalScroll));
    m_horizontalHandler =
        CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnHorizontalScroll));
    m_zoomHandler = CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnZoomSlider));
    m_prevPressHandler =
        CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnPrevPressed));
    m_nextPressHandler =
        CreateHandler(u"", u"", new MemberDelegate<View>(this, &View::OnNextPressed));
    m_image.BindTo(params.m_image, false);
    const Graphic* image = m_image.Get();
    // Only whole cells count: a strip 100 pixels wide with 24 pixel cells has 4. Without an image
    // or a cell width the count stays 0, and the buttons then find no cell to step to.
    if (image != nullptr && m_cellWidth > 0) {
        m_cellCount = image->GetWidth() / m_cellWidth;
    }
    if (m_hasButtons) {
        CreatePrevButton();
        CreateNextButton();
    }
    if (m_hasZoomSlider) {
        CreateZoomSlider();
    }
    if (m_hasVerticalScrollBar) {
        CreateVerticalScrollBar();
    }
    if (m_hasHorizontalScrollBar) {
        CreateHorizontalScrollBar();
    }
    CheckImage();
}

CVxFrameImageView::~CVxFrameImageView() = default;

// Clearing the cell size is what stops the drawing: PaintImage returns early on a size of 0. An
// image that is present but has no width is treated like a missing one.
bool CVxFrameImageView::CheckImage() {
    const Graphic* image = m_image.Get();
    if (image == nullptr || image->GetWidth() <= 0) {
        m_cellWidth = 0;
        m_cellHeight = 0;
        return false;
    }
    return true;
}

// The current cell and the cell count stay as they were; neither is taken from the new image.
void CVxFrameImageView::SetImage(const ResourceRef& image) {
    m_image.BindTo(image, false);
    CheckImage();
    Invalidate();
}

Signal* CVxFrameImageView::FirstSignal() {
    if (m_firstSignal == nullptr) {
        m_firstSignal = CreateSignal(u"", u"");
    }
    return m_firstSignal;
}

Signal* CVxFrameImageView::CellChangedSignal() {
    if (m_cellChangedSignal == nullptr) {
        m_cellChangedSignal = CreateSignal(u"", u"");
    }
    return m_cellChangedSignal;
}

// The signal exists only once somebody has asked for it, so a null one means that there is nobody
// to tell. Listeners get the view and, as an integer, its parent.
void CVxFrameImageView::FireCellChanged() {
    if (m_cellChangedSignal != nullptr) {
        m_cellChangedSignal->Fire(0, 0, this, reinterpret_cast<intptr_t>(GetParent()));
    }
}

// Both signals are needed: the press starts and carries on the repeat, while the click makes the
// single step of a short tap.
CVxFrameButton* CVxFrameImageView::CreateButton(const char16_t* caption, Handler* onClick,
                                                Handler* onPress) {
    CVxFrameButtonParams params;
    params.m_caption.Assign(caption);
    params.m_focusable = true;
    auto* button = new CVxFrameButton(params);
    AddChild(button);
    button->ClickSignal()->Connect(onClick);
    button->PressSignal()->Connect(onPress);
    return button;
}

void CVxFrameImageView::CreatePrevButton() {
    m_prevButton = CreateButton(u"<", m_prevHandler, m_prevPressHandler);
}

void CVxFrameImageView::CreateNextButton() {
    m_nextButton = CreateButton(u">", m_nextHandler, m_nextPressHandler);
}

CVxFrameScrollBar* CVxFrameImageView::CreateScrollBar(bool vertical, Handler* onChange) {
    CVxFrameScrollBarParams params;
    params.m_draggable = true;
    params.m_vertical = vertical;
    auto* bar = new CVxFrameScrollBar(params);
    AddChild(bar);
    bar->ChangedSignal()->Connect(onChange);
    return bar;
}

void CVxFrameImageView::CreateHorizontalScrollBar() {
    m_horizontalScrollBar = CreateScrollBar(false, m_horizontalHandler);
}

void CVxFrameImageView::CreateVerticalScrollBar() {
    m_verticalScrollBar = CreateScrollBar(true, m_verticalHandler);
}

// Takes the view's present zoom and limits by value, so the slider has to be created after they
// are set.
void CVxFrameImageView::CreateZoomSlider() {
    CVxFrameSliderParams params;
    params.m_vertical = true;
    params.m_min = kMinZoom;
    params.m_max = m_maxZoom;
    params.m_value = m_zoom;
    params.m_defaultValue = m_defaultZoom;
    m_zoomSlider = new CVxFrameSlider(params);
    AddChild(m_zoomSlider);
    m_zoomSlider->ChangedSignal()->Connect(m_zoomHandler);
}

void CVxFrameImageView::OnPrevClicked(const EventArgs&) {
    ClickButton(&CVxFrameImageView::OnPrevButton);
}

void CVxFrameImageView::OnNextClicked(const EventArgs&) {
    ClickButton(&CVxFrameImageView::OnNextButton);
}

void CVxFrameImageView::OnPrevPressed(const EventArgs&) {
    HoldButton(m_prevButton, &CVxFrameImageView::OnPrevButton);
}

void CVxFrameImageView::OnNextPressed(const EventArgs&) {
    HoldButton(m_nextButton, &CVxFrameImageView::OnNextButton);
}

void CVxFrameImageView::ClickButton(Step step) {
    // Uses up the mark left by HoldButton, so that the next tap steps again. A press that repeated
    // twice and is then released makes two steps, not three.
    if (m_repeated) {
        m_repeated = false;
        return;
    }
    (this->*step)();
}

// The repeat re-sends the press at the stylus's position and goes on only while the press asks
// again, so it asks on every press it gets. A first press finds the repeat without an owner:
// every new stylus down ends the one before.
void CVxFrameImageView::HoldButton(CVxFrameButton* button, Step step) {
    StylusState& stylus = StylusState::Instance();
    // Owning the repeat is what tells a repeated press from a first one, so this must be asked
    // before the request at the end makes the view the owner.
    if (stylus.Repeater() == this) {
        // Off the button the repeat makes no step but is still requested below, so sliding back
        // onto the button resumes the stepping.
        if (button->GetRect().Contains(stylus.CurrentX(), stylus.CurrentY())) {
            m_repeated = true;
            (this->*step)();
        }
    } else {
        // Drops a mark that no click has used up; otherwise the click ending this new press would
        // be swallowed.
        m_repeated = false;
    }
    stylus.RequestRepeat(this, kRepeatInterval);
}

void CVxFrameImageView::OnPrevButton() {
    Invalidate();
    if (m_cell > 0) {
        --m_cell;
        CellStepped();
    }
    // Done after the step, so that "<" hides as soon as cell 0 is reached.
    UpdateButtons();
}

void CVxFrameImageView::OnNextButton() {
    Invalidate();
    // With a count of 0 the limit is -1, so cell 0 does not move.
    if (m_cell < m_cellCount - 1) {
        ++m_cell;
        CellStepped();
    }
    UpdateButtons();
}

// The link is written before the signal fires, so a listener that reads the linked value finds the
// new cell.
void CVxFrameImageView::CellStepped() {
    if (m_cellLink != nullptr) {
        *m_cellLink = m_cell;
    }
    FireCellChanged();
}

// A button shows only while it has a cell to step to (none without an image). One that hides
// while held lets go of the stylus, so it shows unpressed when it returns.
void CVxFrameImageView::UpdateButtons() {
    if (!m_hasButtons) {
        return;
    }
    // With 4 cells, cell 0 hides "<" and cell 3 hides ">"; a single cell hides both.
    const struct {
        CVxFrameButton* button;
        bool shown;
    } buttons[] = {{m_prevButton, m_cell > 0}, {m_nextButton, m_cell + 1 < m_cellCount}};
    for (const auto& b : buttons) {
        // The clean-up runs only on the change from visible to hidden, and before the button is
        // hidden. The capture is released only if this button holds it, so another frame's capture
        // is left alone.
        if (!b.shown && b.button->IsVisible()) {
            b.button->SetPressed(false);
            StylusState& stylus = StylusState::Instance();
            if (stylus.Capture() == b.button) {
                stylus.ReleaseCapture();
            }
            b.button->ReleaseResources();
        }
        b.button->SetVisible(b.shown);
    }
}

// Sets the cell without a range check and without the link, the signal or the button update that a
// step brings. The buttons catch up at the next layout or step.
void CVxFrameImageView::SetCell(int index) {
    m_cell = index;
    Invalidate();
}

void CVxFrameImageView::Pan() {
    if (!m_pan) {
        return;
    }
    const StylusState& stylus = StylusState::Instance();
    // The pan is later subtracted from the anchor, so subtracting the movement here makes the
    // image follow the stylus: a drag 5 pixels to the right lowers the pan by 5 and moves the
    // image 5 to the right.
    m_panX -= static_cast<float>(stylus.DeltaX());
    m_panY -= static_cast<float>(stylus.DeltaY());
    Invalidate();
}

void CVxFrameImageView::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.IsMove()) {
        Pan();
    }
    // Taken on each stylus event, whether or not it is a move and whether or not panning is on.
    stylus.SetCapture(this);
}

void CVxFrameImageView::OnReleaseResources() {
    m_image.Release();
}

// The distance between the two centres is in image pixels, and the zoom turns it into screen
// pixels, the unit of the pan. With a range of 0 to 200, a thumb from 100 to 200 and a zoom of 2,
// the pan is (150 - 100) * 2 = 100. This is the inverse of the thumb placement in
// UpdateScrollBars, so the two must change together.
void CVxFrameImageView::OnVerticalScroll(const EventArgs&) {
    const CVxFrameScrollBar* bar = m_verticalScrollBar;
    const float thumbCentre = (bar->ThumbStart() + bar->ThumbEnd()) / 2.0f;
    const float rangeCentre = (bar->Min() + bar->Max()) / 2.0f;
    m_panY = (thumbCentre - rangeCentre) * m_zoom;
    Invalidate();
}

// The horizontal twin of OnVerticalScroll, with the same conversion from image to screen pixels.
void CVxFrameImageView::OnHorizontalScroll(const EventArgs&) {
    const CVxFrameScrollBar* bar = m_horizontalScrollBar;
    const float thumbCentre = (bar->ThumbStart() + bar->ThumbEnd()) / 2.0f;
    const float rangeCentre = (bar->Min() + bar->Max()) / 2.0f;
    m_panX = (thumbCentre - rangeCentre) * m_zoom;
    Invalidate();
}

void CVxFrameImageView::OnZoomSlider(const EventArgs&) {
    const float zoom = m_zoomSlider->Value();
    // Scaling the pan by the same ratio keeps the same image point at the frame's centre: a pan of
    // 30 at zoom 1 becomes 60 at zoom 2. The ratio needs the old zoom, so m_zoom is replaced only
    // afterwards, and an old zoom of 0 is not divided by.
    if (m_zoom > 0.0f) {
        m_panX *= zoom / m_zoom;
        m_panY *= zoom / m_zoom;
    }
    m_zoom = zoom;
    Invalidate();
}

void CVxFrameImageView::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    if (m_hasButtons) {
        // The constructor does not set the buttons' visibility, so the first layout is what hides
        // a button with no cell to step to.
        UpdateButtons();
        const int width = Graphics::Instance().Screen().IsHiRes() ? 2 * kButtonWidth : kButtonWidth;
        m_prevButton->SetBounds(left, top, left + width, bottom);
        m_nextButton->SetBounds(right - width, top, right, bottom);
    }
    if (m_zoomSlider != nullptr) {
        m_zoomSlider->SetBounds(left, top, left + m_zoomSlider->Style().m_thickness, bottom);
    }
    if (m_verticalScrollBar != nullptr) {
        m_verticalScrollBar->SetBounds(right - m_verticalScrollBar->Thickness(), top, right,
                                       bottom);
    }
    if (m_horizontalScrollBar != nullptr) {
        m_horizontalScrollBar->SetBounds(left, bottom - m_horizontalScrollBar->Thickness(), right,
                                         bottom);
    }
}

void CVxFrameImageView::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    int anchorX = CentreX(r);
    int anchorY = CentreY(r);
    // The anchor is the point on which the image is centred, so half a cell is added to the corner
    // to bring the cell's top-left to the frame's at zoom 1.
    if (m_anchorTopLeft) {
        anchorX = r.left + m_cellWidth / 2;
        anchorY = r.top + m_cellHeight / 2;
    }
    Rect source{0, 0, m_cellWidth, m_cellHeight};
    // A negative cell keeps the rectangle at the strip's left edge.
    if (m_cell >= 0) {
        source = {m_cell * m_cellWidth, 0, (m_cell + 1) * m_cellWidth, m_cellHeight};
    }
    // The margins trim the source rectangle, in strip pixels and before scaling, so they make the
    // drawn part smaller without moving the anchor.
    source.left += m_margins.left;
    source.top = m_margins.top;
    source.right -= m_margins.right;
    source.bottom -= m_margins.bottom;
    if (m_pan) {
        if (m_clampPan) {
            // The furthest pan that still leaves no gap at the frame's edge: half the scaled
            // source less half the frame. A source of 200 at zoom 2 in a frame of 240 may move 200
            // - 120 = 80 either way. A source smaller than the frame gives 0, which holds it at
            // the anchor.
            const auto limit = [this](int sourceSize, int frameSize) {
                const float reach = static_cast<float>(sourceSize) * m_zoom * 0.5f -
                                    static_cast<float>(frameSize / 2);
                return static_cast<float>(static_cast<int>(std::max(0.0f, reach)));
            };
            const float a = limit(source.Width(), r.Width());
            const float b = limit(source.Height(), r.Height());
            // The limited value is stored back, so a drag past the edge does not build up a
            // distance that must be dragged back first.
            m_panX = std::clamp(m_panX, -a, a);
            m_panY = std::clamp(m_panY, -b, b);
        }
        anchorX -= static_cast<int>(m_panX);
        anchorY -= static_cast<int>(m_panY);
    }
    // The background must come before the image that covers it, and the scroll bars last, because
    // they read the rectangle that PaintImage has just recorded.
    PaintBackground(image, clip, alpha);
    PaintImage(image, clip, alpha, source, anchorX, anchorY);
    UpdateScrollBars();
}

void CVxFrameImageView::PaintBackground(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_backgroundShown) {
        return;
    }
    const Rect& r = GetRect();
    image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_backgroundOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_backgroundColour);
}

void CVxFrameImageView::PaintImage(Image* image, const Rect& clip, int alpha, const Rect& source,
                                   int anchorX, int anchorY) {
    // Cleared first, so that an early return leaves it empty; UpdateScrollBars takes an empty
    // rectangle to mean that nothing was drawn.
    m_drawn = {};
    Graphic* picture = m_image.Get();
    if (picture == nullptr || m_cellWidth <= 0 || m_cellHeight <= 0) {
        return;
    }
    ScaledPlacement placement;
    placement.source = source;
    placement.centreX = anchorX;
    placement.centreY = anchorY;
    placement.target = image;
    placement.bounds = GetRect();
    placement.scale = m_zoom;
    picture->BlitScaledCentred(&m_drawn, clip, Image::CombineOpacity(alpha, m_style.m_imageOpacity),
                               placement);
}

// Each bar spans the cell's width (height) in image pixels; its thumb covers the part of the
// image that the last paint drew.
void CVxFrameImageView::UpdateScrollBars() {
    const Rect& r = GetRect();
    // Stands in for a zoom of 0 or less, since the thumb positions below are divided by it.
    const float zoom = m_zoom > 0.0f ? m_zoom : 1.0f;
    // The screen position of the cell's left edge, which may lie outside the frame: a frame
    // centred at 120 with a 200 pixel cell at zoom 2 and no pan gives 120 - 200 = -80.
    const float imageLeft =
        static_cast<float>(CentreX(r)) - static_cast<float>(m_cellWidth) * zoom / 2.0f - m_panX;
    const float imageTop =
        static_cast<float>(CentreY(r)) - static_cast<float>(m_cellHeight) * zoom / 2.0f - m_panY;
    // With nothing drawn there is no position to show, so the bars that exist get an empty range
    // and thumb instead of keeping those of an earlier paint.
    if (m_drawn.IsEmpty()) {
        for (CVxFrameScrollBar* bar : {m_horizontalScrollBar, m_verticalScrollBar}) {
            if (bar != nullptr) {
                bar->SetRange(0.0f, 0.0f);
                bar->SetThumb(0.0f, 0.0f);
            }
        }
        return;
    }
    if (m_horizontalScrollBar != nullptr) {
        m_horizontalScrollBar->SetRange(0.0f, static_cast<float>(m_cellWidth));
        // Turns screen pixels back into image pixels. With the left edge at -80, a zoom of 2 and a
        // drawn part from 0 to 240, the thumb runs from 40 to 160 of the cell's 200.
        m_horizontalScrollBar->SetThumb((static_cast<float>(m_drawn.left) - imageLeft) / zoom,
                                        (static_cast<float>(m_drawn.right) - imageLeft) / zoom);
    }
    if (m_verticalScrollBar != nullptr) {
        m_verticalScrollBar->SetRange(0.0f, static_cast<float>(m_cellHeight));
        m_verticalScrollBar->SetThumb((static_cast<float>(m_drawn.top) - imageTop) / zoom,
                                      (static_cast<float>(m_drawn.bottom) - imageTop) / zoom);
    }
}
