// CVxFrameSkinButton: a button drawn from a sliced skin stretched over its rectangle, the same
// skin in both states at the style's normal or pressed opacity, with its caption centred
// between the skin's top and bottom rows. Without a skin image it draws only the caption.
#pragma once

#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSkinButtonParams.h"
#include "framework/CVxSkinSlices.h"

class CVxFrameSkinButton : public CVxFrameImageButton {
public:
    explicit CVxFrameSkinButton(const CVxFrameSkinButtonParams& params);
    ~CVxFrameSkinButton() override;

    CVxSkinSlices& Slices() { return m_slices; }

    void PaintBackground(Image* image, const Rect& clip, int alpha) override;
    void PaintCaption(Image* image, const Rect& clip, int alpha) override;

private:
    CVxSkinSlices m_slices;
};

// A new skin button with the caption, added to the parent when one is given.
CVxFrameSkinButton* CreateSkinButton(const char16_t* caption, const ResourceSlot& skin,
                                     CVxFrame* parent);
CVxFrameSkinButton* CreateSkinButton(const char16_t* caption, const ResourceRef& skin,
                                     CVxFrame* parent);
