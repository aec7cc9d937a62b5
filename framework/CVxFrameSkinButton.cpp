// CVxFrameSkinButton: painting through the slices, and its one-call construction.
#include "framework/CVxFrameSkinButton.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"

// Parses the record's skin into slices once, at construction, and paints the button's background
// and caption from them; the slot wins if the record holds both a slot and a reference. The two
// CreateSkinButton overloads differ only in which of these they fill in, and share one builder.
CVxFrameSkinButton::CVxFrameSkinButton(const CVxFrameSkinButtonParams& params)
    : CVxFrameImageButton(params) {
    if (params.m_skinSlot != nullptr) {
        m_slices.Parse(*params.m_skinSlot);
    } else if (params.m_skinReference != nullptr) {
        m_slices.Parse(*params.m_skinReference);
    }
}

CVxFrameSkinButton::~CVxFrameSkinButton() = default;

void CVxFrameSkinButton::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    m_slices.Draw(image, clip, alpha, r.left, r.top, r.right, r.bottom,
                  IsPressed() ? Style().m_pressedOpacity : Style().m_normalOpacity);
}

void CVxFrameSkinButton::PaintCaption(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    // The text area leaves out the first and last skin rows: a button from 0 to 40 with rows of 8
    // and 6 centres its caption between 8 and 34.
    Style().m_font.DrawText(Caption(), clip, alpha, r.left, r.top + m_slices.RowHeight(0), r.right,
                            r.bottom - m_slices.RowHeight(CVxSkinSlices::kSlices - 1), 0, 0,
                            CVxTheme::ScratchText(), image, true, true);
}

namespace {

// Callers pass either a slot or a reference and null for the other. With a null parent the button
// belongs to no frame yet, and the returned pointer is how the caller places it.
CVxFrameSkinButton* Create(const char16_t* caption, const ResourceSlot* slot,
                           const ResourceRef* reference, CVxFrame* parent) {
    auto* params = new CVxFrameSkinButtonParams;
    params->m_caption.Set(caption);
    params->m_skinSlot = slot;
    params->m_skinReference = reference;
    auto* button = new CVxFrameSkinButton(*params);
    delete params;
    if (parent != nullptr) {
        parent->AddChild(button);
    }
    return button;
}

} // namespace

CVxFrameSkinButton* CreateSkinButton(const char16_t* caption, const ResourceSlot& skin,
                                     CVxFrame* parent) {
    return Create(caption, &skin, nullptr, parent);
}

CVxFrameSkinButton* CreateSkinButton(const char16_t* caption, const ResourceRef& skin,
                                     CVxFrame* parent) {
    return Create(caption, nullptr, &skin, parent);
}
