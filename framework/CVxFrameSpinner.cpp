// CVxFrameSpinner: the arrows, the value with its links, and the rolling digit.
#include "framework/CVxFrameSpinner.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxTheme.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

// Arrow image cells for 240x320 screens, along and across the arrow strip.
constexpr int kArrowLength = 20;
constexpr int kArrowThickness = 10;
// A disabled spinner paints at this share of its opacity.
constexpr int kDisabledOpacity = 150;

// The void pointer is the spinner that the constructor passed as this. The call is virtual, so a
// derived class's override gets the click.
void CallTopLeft(void* spinner, const EventArgs&) {
    static_cast<CVxFrameSpinner*>(spinner)->OnTopLeftButton();
}

void CallBottomRight(void* spinner, const EventArgs&) {
    static_cast<CVxFrameSpinner*>(spinner)->OnBottomRightButton();
}

} // namespace

CVxFrameSpinner::CVxFrameSpinner(const CVxFrameSpinnerParams& params)
    : CVxFrame(params), m_vertical(params.m_vertical), m_rollStep(params.m_rollStep),
      m_max(params.m_max), m_min(params.m_min),
      m_topLeftHandler(CreateHandler(u"", u"", new CallbackDelegate(CallTopLeft, this))),
      m_bottomRightHandler(CreateHandler(u"", u"", new CallbackDelegate(CallBottomRight, this))) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Spinner();
    }
    // The style must be in place by now, since the arrows take their images from it. Overrides of
    // the two creators in derived classes are not reached from this constructor.
    m_topLeft = CVxFrameSpinner::CreateTopLeftButton();
    m_bottomRight = CVxFrameSpinner::CreateBottomRightButton();
    m_topLeft->ClickSignal()->Connect(m_topLeftHandler);
    m_bottomRight->ClickSignal()->Connect(m_bottomRightHandler);
}

CVxFrameSpinner::~CVxFrameSpinner() = default;

// An arrow lies across the spinner: 20 wide and 10 high when vertical, 10 by 20 when horizontal,
// doubled on a high-resolution screen. CreateImageButton takes the height before the width.
CVxFrameImageButton* CVxFrameSpinner::CreateArrow(ResourceRef& image) {
    const int scale = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const int width = (m_vertical ? kArrowLength : kArrowThickness) * scale;
    const int height = (m_vertical ? kArrowThickness : kArrowLength) * scale;
    return CreateImageButton(&image, 0, -1, height, width, false, this);
}

CVxFrameImageButton* CVxFrameSpinner::CreateTopLeftButton() {
    // When the spinner is horizontal the left arrow counts down, hence the down image;
    // OnTopLeftButton makes the same choice.
    return CreateArrow(m_vertical ? m_style.m_verticalUpImage : m_style.m_horizontalDownImage);
}

CVxFrameImageButton* CVxFrameSpinner::CreateBottomRightButton() {
    return CreateArrow(m_vertical ? m_style.m_verticalDownImage : m_style.m_horizontalUpImage);
}

void CVxFrameSpinner::OnBottomRightButton() {
    if (m_vertical) {
        Decrement();
    } else {
        Increment();
    }
}

void CVxFrameSpinner::OnTopLeftButton() {
    if (m_vertical) {
        Increment();
    } else {
        Decrement();
    }
}

void CVxFrameSpinner::Increment() {
    if (m_upperLink != nullptr && m_value == *m_upperLink) {
        return;
    }
    if (m_value + 1 > m_max) {
        // Wrapping to min would jump below a lower link that is above min: at 9 in 0 to 9 with the
        // lower link at 3, the tap is ignored.
        if (m_lowerLink != nullptr && *m_lowerLink > m_min) {
            return;
        }
        m_value = m_min;
    } else {
        ++m_value;
    }
    RollStep();
    Invalidate();
}

void CVxFrameSpinner::Decrement() {
    if (m_lowerLink != nullptr && m_value == *m_lowerLink) {
        return;
    }
    if (m_value - 1 < m_min) {
        // The mirror case: at 0 with the upper link at 6, wrapping to 9 would pass the link, so
        // the value stays.
        if (m_upperLink != nullptr && *m_upperLink < m_max) {
            return;
        }
        m_value = m_max;
    } else {
        --m_value;
    }
    RollStep();
    Invalidate();
}

void CVxFrameSpinner::SetValue(int v, bool resetWhenDisabled) {
    // Only the last digit counts: 27 gives 7, then at most max. A negative v has a negative or
    // zero remainder and ends at min when min is 0 or more. Links are not consulted.
    m_value = !IsEnabled() && resetWhenDisabled ? m_min : v % 10;
    if (m_value < m_min) {
        m_value = m_min;
    } else if (m_value > m_max) {
        m_value = m_max;
    }
    RollStep();
    Invalidate();
}

// On equal distances the wheel rolls over its end.
void CVxFrameSpinner::RollStep() {
    // A step under way is finished first; AdvanceRoll calls again when it ends, so a value changed
    // in mid-roll is picked up at the next digit.
    if (m_shown == m_value || m_next != m_shown) {
        return;
    }
    // From 8 to 1 in 0 to 9, down is 7 and up is 1 + 1 + 1 = 3, so the wheel goes to 9 and then to
    // 10, which AdvanceRoll turns into 0.
    if (m_shown >= m_value) {
        const int down = m_shown - m_value;
        const int up = (m_max - m_shown) + 1 + (m_value - m_min);
        m_next = down < up ? m_shown - 1 : m_shown + 1;
    } else {
        const int up = m_value - m_shown;
        const int down = (m_shown - m_min) + 1 + (m_max - m_value);
        m_next = up >= down ? m_shown - 1 : m_shown + 1;
    }
}

void CVxFrameSpinner::SetLowerLink(const int* link) {
    m_lowerLink = link;
}

void CVxFrameSpinner::SetUpperLink(const int* link) {
    m_upperLink = link;
}

void CVxFrameSpinner::OnEnabledChange(bool enabled) {
    m_topLeft->SetEnabled(enabled);
    m_bottomRight->SetEnabled(enabled);
}

// The arrows hold their own references to the arrow images; they give them back as well.
void CVxFrameSpinner::OnReleaseResources() {
    for (ResourceRef* image :
         {&m_style.m_verticalDownImage, &m_style.m_verticalUpImage, &m_style.m_horizontalDownImage,
          &m_style.m_horizontalUpImage, &m_style.m_digitsImage, &m_style.m_overlayImage}) {
        image->Release();
    }
    m_topLeft->Strip().Release();
    m_bottomRight->Strip().Release();
}

Rect CVxFrameSpinner::DigitWindow() {
    const Rect& r = GetRect();
    const int size = m_style.m_size;
    if (m_vertical) {
        return {r.left, r.top + size, r.right, r.bottom - size};
    }
    return {r.left + size, r.top, r.right - size, r.bottom};
}

void CVxFrameSpinner::AdvanceRoll() {
    if (m_next == m_shown || m_progress >= 1.0f) {
        return;
    }
    // Added once per paint: a step of 0.2 takes five paints per digit.
    m_progress += m_rollStep;
    if (m_progress < 1.0f) {
        return;
    }
    // Folds the overshoot back: in 0 to 9, 10 becomes 10 - 9 + 0 - 1 = 0, and -1 becomes 9 - 0 - 1
    // + 1 = 9.
    if (m_next > m_max) {
        m_next = m_next - m_max + m_min - 1;
    } else if (m_next < m_min) {
        m_next = m_max - m_min + m_next + 1;
    }
    // Shown must equal next before RollStep is called, which otherwise takes the step as still
    // running and returns.
    m_shown = m_next;
    m_progress = 0.0f;
    RollStep();
}

// Digit k past either end of the range is the digit at the other end, as on a real wheel; the
// strip's cells are 0 to 9.
int CVxFrameSpinner::CellOf(int k) const {
    const int span = m_max - m_min + 1;
    if (k > m_max) {
        k -= span;
    } else if (k < m_min) {
        k += span;
    }
    return (k % 10 + 10) % 10;
}

// The window shows the bottom rows of the upper cell above the top rows of the lower one; the
// split r is the roll's offset within one cell height.
void CVxFrameSpinner::PaintSelf(Image* image, const Rect& clip, int alpha) {
    if (!IsEnabled()) {
        alpha = Image::CombineOpacity(alpha, kDisabledOpacity);
    }
    // Painting drives the roll: each paint asks for another until the shown digit is the value.
    if (m_shown != m_value) {
        Invalidate();
    }
    Graphic* digits = m_style.m_digitsImage.Get();
    if (digits == nullptr || digits->GetWidth() <= 0) {
        return;
    }
    const Rect window = DigitWindow();
    AdvanceRoll();

    const int height = digits->GetHeight();
    const int cellWidth = digits->GetWidth() / 10;
    int base;
    double offset;
    // The base is the higher of the two digits and is drawn below the other. Going from 3 to 4 at
    // progress 0.25 with cells 20 high, the offset is 15: the last 15 rows of the 3 stand above
    // the first 5 of the 4.
    if (m_shown > m_next) {
        base = m_shown;
        offset = static_cast<double>(m_shown - m_next) * height * m_progress;
    } else {
        base = m_next;
        offset = static_cast<double>(m_next - m_shown) * height * (1.0 - m_progress);
    }
    const int whole = static_cast<int>(offset);
    // q is 1 when the offset is a full cell, as when a step up has just been started and progress
    // is still 0; the lower cell is then the shown digit.
    const int q = height > 0 ? whole / height : 0;
    const int r = height > 0 ? whole % height : 0;
    const Rect area = window.Intersect(clip);
    if (!area.IsEmpty()) {
        const int upper = CellOf(base - q - 1) * cellWidth;
        const int lower = CellOf(base - q) * cellWidth;
        digits->Blit(area, alpha, upper, height - r, upper + cellWidth, height, window.left,
                     window.top, image);
        digits->Blit(area, alpha, lower, 0, lower + cellWidth, height - r, window.left,
                     window.top + r, image);
    }

    if (Graphic* overlay = m_style.m_overlayImage.Get()) {
        overlay->Blit(clip, Image::CombineOpacity(alpha, m_style.m_overlayOpacity), 0, 0,
                      overlay->GetWidth(), overlay->GetHeight(), window.left, window.top, image);
    }
    image->DrawRect(clip, alpha, window.left, window.top, window.right, window.bottom, 0x000000);
}

void CVxFrameSpinner::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    // The same size as in DigitWindow, so the arrows end where the digit begins.
    const int size = m_style.m_size;
    if (m_vertical) {
        m_topLeft->SetBounds(left, top, right, top + size);
        m_bottomRight->SetBounds(left, bottom - size, right, bottom);
    } else {
        m_topLeft->SetBounds(left, top, left + size, bottom);
        m_bottomRight->SetBounds(right - size, top, right, bottom);
    }
}
