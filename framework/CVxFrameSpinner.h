// CVxFrameSpinner: one rolling digit wheel, a digit window between two arrow buttons. An arrow
// steps the value by one, wrapping from max to min and back, and the wheel then rolls to the new
// digit one digit per step, a few paints each, the shorter way round (over its end on a tie).
//
// Optional links to two integers elsewhere (another wheel's value) stop this wheel at them:
// a minimum wheel linked upwards to a maximum wheel, and that one downwards to it, stay in
// order. The digit always rolls vertically, whichever way the arrows lie: a decrement slides
// the lower digit in from above, an increment the higher one from below.
//
// While rolling over the end, next may lie one beyond max or below min; it is brought back in
// range when its step ends.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameSpinnerParams.h"
#include "framework/CVxSpinnerStyle.h"

class CVxFrameImageButton;

class CVxFrameSpinner : public CVxFrame {
public:
    explicit CVxFrameSpinner(const CVxFrameSpinnerParams& params);
    ~CVxFrameSpinner() override;

    virtual CVxFrameImageButton* CreateTopLeftButton();
    virtual CVxFrameImageButton* CreateBottomRightButton();
    virtual void OnBottomRightButton();
    virtual void OnTopLeftButton();
    // v mod 10 clamped into min..max; min instead when the spinner is disabled and
    // resetWhenDisabled is set.
    virtual void SetValue(int v, bool resetWhenDisabled);
    // Starts the next one-digit step toward the value unless one is under way.
    virtual void RollStep();
    // Null for none; the integer must outlive the link.
    virtual void SetLowerLink(const int* link);
    virtual void SetUpperLink(const int* link);

    // A tap that would pass a link, or wrap past one, changes nothing.
    void Increment();
    void Decrement();

    int Value() const { return m_value; }
    // What another wheel links to.
    const int* ValueLink() const { return &m_value; }
    int Shown() const { return m_shown; }
    int Next() const { return m_next; }
    float Progress() const { return m_progress; }
    CVxSpinnerStyle& Style() { return m_style; }
    CVxFrameImageButton* TopLeftButton() const { return m_topLeft; }
    CVxFrameImageButton* BottomRightButton() const { return m_bottomRight; }
    // The frame less the two arrow strips.
    Rect DigitWindow();

    void OnEnabledChange(bool enabled) override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    CVxFrameImageButton* CreateArrow(ResourceRef& image);
    void AdvanceRoll();
    // The cell that shows digit k, for k up to one step outside the wheel's range.
    int CellOf(int k) const;

    int m_shown = 0;
    int m_next = 0;
    int m_value = 0;
    float m_progress = 0.0f;
    bool m_vertical;
    float m_rollStep;
    int m_max;
    int m_min;
    CVxSpinnerStyle m_style;
    CVxFrameImageButton* m_topLeft = nullptr;
    CVxFrameImageButton* m_bottomRight = nullptr;
    Handler* m_topLeftHandler;
    Handler* m_bottomRightHandler;
    const int* m_lowerLink = nullptr;
    const int* m_upperLink = nullptr;
};
