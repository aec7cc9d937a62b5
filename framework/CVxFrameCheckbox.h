// CVxFrameCheckbox: shows and edits one boolean that lives outside it: a toggle image button
// with the theme's check-box image at its right and a label with its caption at its left. The
// user's tap flips the boolean and fires checked or unchecked, then changed; SetValue from code
// fires nothing.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameCheckboxParams.h"
#include "media/SkinImage.h"

class CVxFrameImageButton;
class CVxFrameLabel;

class CVxFrameCheckbox : public CVxFrame {
public:
    explicit CVxFrameCheckbox(const CVxFrameCheckboxParams& params);
    ~CVxFrameCheckbox() override;

    // A label showing the caption, added as a child.
    virtual CVxFrameLabel* CreateLabel(const String& caption);
    // Fired with data pointing to the new value (a bool).
    virtual Signal* ChangedSignal();
    virtual Signal* CheckedSignal();
    virtual Signal* UncheckedSignal();
    virtual bool GetValue();
    // Run when the user's tap checks or unchecks the button.
    virtual void Toggle();
    virtual void SetValue(bool value);

    CVxFrameImageButton* Button() const { return m_button; }
    CVxFrameLabel* Label() const { return m_label; }

    void OnEnabledChange(bool enabled) override;
    void OnReleaseResources() override;
    // The button at the right edge, the label over the rest of its height.
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    CVxFrameImageButton* m_button = nullptr;
    CVxFrameLabel* m_label = nullptr;
    Handler* m_checkedHandler;
    Handler* m_uncheckedHandler;
    bool* m_value;
    SkinImage m_image;
    Signal* m_changedSignal = nullptr;
    Signal* m_checkedSignal = nullptr;
    Signal* m_uncheckedSignal = nullptr;
};
