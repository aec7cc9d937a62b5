// CVxFrameCheckbox: the button and label it builds, and the value they edit.
#include "framework/CVxFrameCheckbox.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxTheme.h"

#include <cassert>

namespace {

// Serves both of the button's signals, checked and unchecked. The event arguments can be ignored
// because Toggle takes the direction from the stored boolean, not from which signal fired.
void CallToggle(void* box, const EventArgs&) {
    static_cast<CVxFrameCheckbox*>(box)->Toggle();
}

} // namespace

CVxFrameCheckbox::CVxFrameCheckbox(const CVxFrameCheckboxParams& params)
    : CVxFrame(params),
      m_checkedHandler(CreateHandler(u"", u"", new CallbackDelegate(CallToggle, this))),
      m_uncheckedHandler(CreateHandler(u"", u"", new CallbackDelegate(CallToggle, this))),
      m_value(params.m_value) {
    // The pointer is read a few lines below and again on every tap, so the boolean must outlive
    // the check box.
    assert(m_value != nullptr && "a check box needs the boolean it edits");
    int32_t cellHeight = 0;
    int32_t cellWidth = 0;
    // Without a theme the image stays unbound and both cell sizes stay 0.
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_image.Reference().BindTo(theme->CheckBoxImage().Reference(), false);
        cellHeight = theme->Button().m_smallButtonHeight;
        cellWidth = theme->Button().m_smallButtonWidth;
    }
    m_button = CreateImageButton(&m_image.Reference(), 0, 1, cellHeight, cellWidth, true, this);
    // The class is named because a virtual call made during construction would not reach a derived
    // override anyway.
    m_label = CVxFrameCheckbox::CreateLabel(params.m_caption);
    m_button->SetPressed(*m_value);
    m_button->CheckedSignal()->Connect(m_checkedHandler);
    m_button->UncheckedSignal()->Connect(m_uncheckedHandler);
}

CVxFrameCheckbox::~CVxFrameCheckbox() = default;

CVxFrameLabel* CVxFrameCheckbox::CreateLabel(const String& caption) {
    CVxFrameLabelParams params;
    params.m_text.Assign(caption);
    auto* label = new CVxFrameLabel(params);
    AddChild(label);
    return label;
}

Signal* CVxFrameCheckbox::ChangedSignal() {
    if (m_changedSignal == nullptr) {
        m_changedSignal = CreateSignal(u"", u"");
    }
    return m_changedSignal;
}

Signal* CVxFrameCheckbox::CheckedSignal() {
    if (m_checkedSignal == nullptr) {
        m_checkedSignal = CreateSignal(u"", u"");
    }
    return m_checkedSignal;
}

Signal* CVxFrameCheckbox::UncheckedSignal() {
    if (m_uncheckedSignal == nullptr) {
        m_uncheckedSignal = CreateSignal(u"", u"");
    }
    return m_uncheckedSignal;
}

bool CVxFrameCheckbox::GetValue() {
    return *m_value;
}

// The button has already flipped its own state when this runs. The boolean decides the result:
// with false stored, a tap writes true, sets the button pressed to match and fires checked, then
// changed. The value is written before either signal, so listeners already read the new one.
void CVxFrameCheckbox::Toggle() {
    const bool old = GetValue();
    SetValue(!old);
    if (old) {
        UncheckedSignal()->Fire(0, 0, this, 0);
    } else {
        CheckedSignal()->Fire(0, 0, this, 0);
    }
    ChangedSignal()->Fire(0, reinterpret_cast<intptr_t>(m_value), this, 0);
    Invalidate();
}

void CVxFrameCheckbox::SetValue(bool value) {
    *m_value = value;
    // SetPressed only stores the flag and fires no signal, so this cannot lead back into Toggle.
    m_button->SetPressed(value);
}

void CVxFrameCheckbox::OnEnabledChange(bool enabled) {
    m_button->SetEnabled(enabled);
    m_label->SetEnabled(enabled);
}

void CVxFrameCheckbox::OnReleaseResources() {
    m_image.Reference().Release();
}

// With left 0, right 100 and a cell 20 wide, the label spans 0 to 80 and the button 80 to 100.
void CVxFrameCheckbox::LayoutChildren(int left, int top, int right, int bottom) {
    const int width = m_button->CellWidth();
    const int height = m_button->CellHeight();
    m_button->SetBounds(right - width, top, right, top + height);
    m_label->SetBounds(left, top, right - width, top + height);
    CVxFrame::LayoutChildren(left, top, right, bottom);
}
