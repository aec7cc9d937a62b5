// CVxFrameSlider: a bar filled from its minimum up to a float value; a tap or a drag sets the
// value from the stylus position. Owners read and write the value and the style copy directly
// and guarantee max > min and a track longer than twice the inset.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameSliderParams.h"
#include "framework/CVxSliderStyle.h"

class CVxFrameSlider : public CVxFrame {
public:
    explicit CVxFrameSlider(const CVxFrameSliderParams& params);
    ~CVxFrameSlider() override;

    float Value() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    float DefaultValue() const { return m_defaultValue; }
    float Min() const { return m_min; }
    float Max() const { return m_max; }
    // The value is left as it is.
    void SetRange(float min, float max) {
        m_min = min;
        m_max = max;
    }
    bool IsVertical() const { return m_vertical; }
    Signal* ChangedSignal() { return m_changedSignal; }
    CVxSliderStyle& Style() { return m_style; }

    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

    virtual void ResetToDefault();
    virtual void SetFromStylus();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintBar(Image* image, const Rect& clip, int alpha);

private:
    CVxSliderStyle m_style;
    Signal* m_changedSignal;
    bool m_vertical;
    float m_value;
    float m_defaultValue;
    float m_min;
    float m_max;
};
