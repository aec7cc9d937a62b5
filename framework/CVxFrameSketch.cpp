// CVxFrameSketch: the canvas, the strokes and the wash.
//
// A stroke is the segment drawn several times at small offsets: the pen's 3 x 3 offsets give
// the centre line at full opacity and its neighbours at 155; the eraser's 9 x 9 offsets all
// write the colour key at full opacity. A tap without a move is a segment of length 0, a dot.
#include "framework/CVxFrameSketch.h"

#include "media/PlainImage.h"
#include "media/StylusState.h"

namespace {

constexpr int kPenReach = 1;
constexpr int kEraserReach = 4;
constexpr int kPenEdgeOpacity = 155;
constexpr int kCanvasOpacity = 150;
constexpr uint32_t kWashColour = 0xFFFFFF;

} // namespace

CVxFrameSketch::CVxFrameSketch(const CVxFrameSketchParams& params)
    : CVxFrame(params), m_penColour(params.m_colour), m_fillOpacity(params.m_fillOpacity) {}

CVxFrameSketch::~CVxFrameSketch() = default;

void CVxFrameSketch::ClearCanvas() {
    if (m_canvas) {
        const int w = m_canvas->GetWidth();
        const int h = m_canvas->GetHeight();
        m_canvas->FillRect({0, 0, w, h}, 255, 0, 0, w, h, kEraserColour);
        Invalidate();
    }
}

uint32_t CVxFrameSketch::GetPenColour() const {
    return m_penColour;
}

void CVxFrameSketch::SetPenColour(uint32_t colour) {
    m_penColour = colour;
}

void CVxFrameSketch::SetFillOpacity(int opacity) {
    m_fillOpacity = opacity;
    Invalidate();
}

bool CVxFrameSketch::EnsureCanvas() {
    if (m_canvas && m_canvas->GetWidth() > 0 && m_canvas->GetHeight() > 0) {
        return true;
    }
    const Rect& rect = GetRect();
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) {
        return false;
    }
    m_canvas = std::make_unique<PlainImage>();
    m_canvas->Create(w, h);
    m_canvas->SetColorKey(kEraserColour);
    ClearCanvas();
    return m_canvas->GetWidth() > 0;
}

int CVxFrameSketch::SetVisible(bool visible) {
    if (visible) {
        EnsureCanvas();
    }
    return CVxFrame::SetVisible(visible);
}

void CVxFrameSketch::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    if (!stylus.Pressed()) {
        return;
    }
    const Rect& rect = GetRect();
    const int x = stylus.CurrentX() - rect.left;
    const int y = stylus.CurrentY() - rect.top;
    if (EnsureCanvas()) {
        DrawSegment(x - stylus.DeltaX(), y - stylus.DeltaY(), x, y);
        Invalidate();
    }
    stylus.SetHandled(true);
}

void CVxFrameSketch::DrawSegment(int x1, int y1, int x2, int y2) {
    const Rect canvas{0, 0, m_canvas->GetWidth(), m_canvas->GetHeight()};
    const bool eraser = m_penColour == kEraserColour;
    const int reach = eraser ? kEraserReach : kPenReach;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const bool centre = dx == 0 && dy == 0;
            const int opacity = eraser || centre ? 255 : kPenEdgeOpacity;
            m_canvas->DrawLine(canvas, opacity, x1 + dx, y1 + dy, x2 + dx, y2 + dy, m_penColour);
        }
    }
}

// Neither the wash nor the drawing takes the paint opacity: the layer looks the same whatever
// it lies in.
void CVxFrameSketch::PaintSelf(Image* image, const Rect& clip, int /*alpha*/) {
    const Rect& rect = GetRect();
    image->FillRect(clip, m_fillOpacity, rect.left, rect.top, rect.right, rect.bottom, kWashColour);
    if (m_canvas) {
        m_canvas->Blit(clip, kCanvasOpacity, 0, 0, m_canvas->GetWidth(), m_canvas->GetHeight(),
                       rect.left, rect.top, image);
    }
}
