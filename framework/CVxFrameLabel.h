// CVxFrameLabel: one line of static text in the theme's label style, left-aligned, centred or
// right-aligned in its rectangle and always centred vertically, over an optional background.
// Owners change the text through Text() and then invalidate the label.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameLabelParams.h"
#include "framework/CVxLabelStyle.h"

#include <cstdint>

class CVxFrameLabel : public CVxFrame {
public:
    explicit CVxFrameLabel(const CVxFrameLabelParams& params);
    ~CVxFrameLabel() override;

    virtual const char16_t* GetText();

    // The rectangle the text is laid out in: the frame's less the inset, plus the margins.
    Rect TextRect();
    String& Text() { return m_text; }
    // The label's own copy; owners change its font and colours.
    CVxLabelStyle& Style() { return m_style; }

    // The font's line height plus 4.
    int GetHeight() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

protected:
    // Whether the text held is this one (no buffer matching only no buffer).
    bool HoldsText(const String& text);

private:
    bool m_centred;
    bool m_rightAligned;
    int32_t m_inset;
    Rect m_margins;
    String m_text;
    CVxLabelStyle m_style;
};

// A centred label with the text in the theme's text font, added to the parent.
CVxFrameLabel* CreateCentredTextLabel(const char16_t* text, CVxFrame* parent);

// A label of class T that redraws itself on every 250 ms tick, in the given font (or the
// theme's), added to the parent when one is given.
template <typename T>
T* CreateTickingLabel(const ResourceRef* font, CVxFrame* parent) {
    auto* params = new CVxFrameLabelParams;
    params->m_ticking = true;
    params->m_notStylusTarget = true;
    T* label = new T(*params);
    delete params;
    if (font != nullptr) {
        label->Style().m_font.SetFont(*font);
    }
    if (parent != nullptr) {
        parent->AddChild(label);
    }
    return label;
}
