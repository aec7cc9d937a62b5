// CVxFrameAppBar: the application bar, a frame with a shutdown and a minimise image button. Their
// clicks reach the application's ("Application", "Shutdown") and ("Application", "Minimise")
// handlers, found by name when the bar is built; without them the buttons click and nothing
// happens. The owner links its own signals to the two show handlers, whose arguments' data
// points to a bool: the button's new visibility.
//
// A bar wider than high packs its buttons at the right end (shutdown outermost) or, centred,
// at a quarter and three quarters of its width; a taller bar stacks them the same way.
#pragma once

#include "framework/CVxAppBarStyle.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameAppBarParams.h"

class CVxFrameImageButton;
class EventArgs;

class CVxFrameAppBar : public CVxFrame {
public:
    explicit CVxFrameAppBar(const CVxFrameAppBarParams& params);
    ~CVxFrameAppBar() override;

    virtual void CreateButtons();
    virtual void OnShowShutdown(const EventArgs& args);
    virtual void OnShowMinimise(const EventArgs& args);

    CVxFrameImageButton* ShutdownButton() const { return m_shutdownButton; }
    CVxFrameImageButton* MinimiseButton() const { return m_minimiseButton; }
    Handler* ShowShutdownHandler() const { return m_showShutdownHandler; }
    Handler* ShowMinimiseHandler() const { return m_showMinimiseHandler; }
    bool IsCentred() const { return m_centred; }
    // The bar's own copy; its image references name the theme's without holding them.
    CVxAppBarStyle& Style() { return m_style; }

    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void ShowButton(CVxFrameImageButton* button, const EventArgs& args);

    CVxFrameImageButton* m_shutdownButton = nullptr;
    CVxFrameImageButton* m_minimiseButton = nullptr;
    Handler* m_showShutdownHandler = nullptr;
    Handler* m_showMinimiseHandler = nullptr;
    bool m_showShutdown;
    bool m_showMinimise;
    bool m_centred;
    CVxAppBarStyle m_style;
};
