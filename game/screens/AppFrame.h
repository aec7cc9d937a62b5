// AppFrame: the root of the game's frames, the content of the main window. It shows the
// game-play screen as its client (owned, but not a child) and, from start-up until the splash
// ends, the splash screen as a child above it, which takes every tap meanwhile.
//
// The client is made by the maker the root frame is given, from a record with notStylusTarget
// and hasMessage set; without a maker it is a plain frame. The splash is deleted on the first
// root paint after it reports its end, never during its own paint.
#pragma once

#include "framework/CVxFrameRoot.h"

#include <functional>

class SplashScreen;

class AppFrame : public CVxFrameRoot {
public:
    using ClientMaker = std::function<CVxFrame*(const CVxFrameParams&)>;

    explicit AppFrame(const CVxFrameParams& params, ClientMaker makeClient = {});
    ~AppFrame() override;

    virtual CVxFrame* CreateGamePlay();
    virtual SplashScreen* CreateSplash();

    // Called by the splash screen on the paint that ends it.
    void SetSplashEnded() { m_splashEnded = true; }
    // Null once the splash is gone.
    SplashScreen* Splash() const { return m_splash; }
    CVxFrame* GamePlay() const { return m_gamePlay; }

    void Paint(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    ClientMaker m_makeClient;
    CVxFrame* m_gamePlay = nullptr;
    SplashScreen* m_splash = nullptr;
    bool m_splashEnded = false;
};
