// AppFrame: building, laying out and painting the root, and the splash's removal.
#include "game/screens/AppFrame.h"

#include "game/screens/SplashScreen.h"

// The game-play screen comes first: building it loads the saved game, and with it the options
// that decide whether the splash shows at all.
AppFrame::AppFrame(const CVxFrameParams& params, ClientMaker makeClient)
    : CVxFrameRoot(params), m_makeClient(std::move(makeClient)) {
    m_gamePlay = CreateGamePlay();
    m_splash = CreateSplash();
    SetClient(m_gamePlay);
    Invalidate();
}

// The game-play screen goes first, writing the game state while the rest still stands.
AppFrame::~AppFrame() {
    CVxFrame* gamePlay = m_gamePlay;
    DetachClient();
    m_gamePlay = nullptr;
    delete gamePlay;
}

CVxFrame* AppFrame::CreateGamePlay() {
    auto* params = new CVxFrameParams;
    params->m_notStylusTarget = true;
    params->m_hasMessage = true;
    CVxFrame* gamePlay = m_makeClient ? m_makeClient(*params) : new CVxFrame(*params);
    delete params;
    return gamePlay;
}

SplashScreen* AppFrame::CreateSplash() {
    CVxFrameParams params;
    params.m_animated = true;
    auto* splash = new SplashScreen(params);
    AddChild(splash);
    return splash;
}

void AppFrame::Paint(Image* image, const Rect& clip, int alpha) {
    if (m_splashEnded) {
        RemoveChild(m_splash);
        m_splash = nullptr;
        m_splashEnded = false;
    }
    CVxFrameRoot::Paint(image, clip, alpha);
}

void AppFrame::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameRoot::LayoutChildren(left, top, right, bottom);
    if (m_splash != nullptr) {
        m_splash->SetBounds(left, top, right, bottom);
    }
}
