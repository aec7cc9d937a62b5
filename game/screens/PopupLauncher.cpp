// PopupLauncher: creating the screen on show and deleting it after the frame step on hide.
#include "game/screens/PopupLauncher.h"

// Ties a screen's life to the launcher's visibility: SetVisible obtains it from CreateClient on
// show and gives it up on hide, and m_screen is set only in between.
PopupLauncher::PopupLauncher(const CVxFrameParams& params) : CVxFrame(params) {}

PopupLauncher::~PopupLauncher() {
    CVxFrame* screen = m_screen;
    // Forgotten and detached before the delete, so the launcher keeps no client that is already
    // gone.
    m_screen = nullptr;
    DetachClient();
    delete screen;
}

CVxFrame* PopupLauncher::CreateClient() {
    return nullptr;
}

void PopupLauncher::DestroyClient() {}

int PopupLauncher::SetVisible(bool visible) {
    CVxFrame::SetVisible(visible);
    if (visible) {
        // A second show keeps the screen already there.
        if (m_screen != nullptr) {
            return visible;
        }
        CVxFrame* screen = CreateClient();
        if (screen != nullptr) {
            m_screen = screen;
            SetClient(screen);
            Relayout();
            screen->SetVisible(true);
        }
    } else if (m_screen != nullptr) {
        CVxFrame* screen = m_screen;
        screen->SetVisible(false);
        DestroyClient();
        m_screen = nullptr;
        DetachClient();
        DeleteLater(nullptr, screen);
    }
    return visible;
}
