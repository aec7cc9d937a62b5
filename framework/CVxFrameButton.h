// CVxFrameButton: the push and toggle button. A push button shows pressed while the stylus is
// down on it (even after the stylus slides off, since it captures the stylus) and clicks when
// the stylus comes up inside the rectangle where it went down; a toggle flips its checked state
// on that click. The variants change only the painting.
//
// For a toggle m_pressed is the checked state. Every release of a pressed push button fires the
// unchecked signal, with the empty arguments: owners listen to the click.
#pragma once

#include "foundation/String.h"
#include "framework/CVxButtonStyle.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameButtonParams.h"

class CVxRadioGroup;

class CVxFrameButton : public CVxFrame {
public:
    explicit CVxFrameButton(const CVxFrameButtonParams& params);
    ~CVxFrameButton() override;

    // A toggle's Uncheck or Check, a push button's OnClicked; then the click sound.
    virtual void Click();
    virtual void OnDoubleTap();
    virtual void OnPress();
    virtual void OnDrag();
    virtual void OnClicked();
    // Set the checked state from code; each fires only when it changes the state.
    virtual void Uncheck();
    virtual void Check();
    // Created on first request, owned by the button.
    virtual Signal* ClickSignal();
    virtual Signal* DoubleTapSignal();
    virtual Signal* PressSignal();
    virtual Signal* DragSignal();
    virtual Signal* UncheckedSignal();
    virtual Signal* CheckedSignal();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintBorder(Image* image, const Rect& clip, int alpha);
    virtual void PaintCaption(Image* image, const Rect& clip, int alpha);
    // Silent without a click sound or while sound is off.
    virtual void PlayClickSound();

    // Pressed (push button) or checked (toggle).
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }
    bool IsToggle() const { return m_toggle; }
    bool IsInert() const { return m_inert; }
    String& Caption() { return m_caption; }
    // The button's own copy; owners may change it.
    CVxButtonStyle& Style() { return m_style; }
    // The radio group the button is a member of, told when the button goes; null for none.
    void SetGroup(CVxRadioGroup* group) { m_group = group; }

    void OnStylus() override;
    void DispatchStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    Signal* Lazy(Signal*& signal);

    CVxButtonStyle m_style;
    bool m_pressed;
    bool m_toggle;
    bool m_inert;
    String m_caption;
    CVxRadioGroup* m_group = nullptr;
    Signal* m_clickSignal = nullptr;
    Signal* m_doubleTapSignal = nullptr;
    Signal* m_pressSignal = nullptr;
    Signal* m_dragSignal = nullptr;
    Signal* m_uncheckedSignal = nullptr;
    Signal* m_checkedSignal = nullptr;
};
