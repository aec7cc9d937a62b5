// BoardStatsLauncher: building the board statistics screen and linking its "OK".
#include "game/screens/BoardStatsLauncher.h"

#include "foundation/Signal.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/screens/BoardStatsScreen.h"

// Builds the statistics dialog and links the launcher's own handler, when it has one, to the
// dialog's "OK" signal; teardown undoes that same link. ShownScreen can cast without a check
// because CreateClient makes a BoardStatsScreen.
BoardStatsLauncher::BoardStatsLauncher(const CVxFrameParams& params, GameFlow& flow)
    : PopupLauncher(params), m_flow(flow) {}

BoardStatsLauncher::~BoardStatsLauncher() = default;

BoardStatsScreen* BoardStatsLauncher::ShownScreen() const {
    return static_cast<BoardStatsScreen*>(Screen());
}

CVxFrameSkinButton* BoardStatsLauncher::OkButton() const {
    return Screen() != nullptr ? ShownScreen()->OkButton() : nullptr;
}

CVxFrame* BoardStatsLauncher::CreateClient() {
    CVxFrameDialogParams record;
    record.m_modal = true;
    record.m_movable = false;
    auto* screen = new BoardStatsScreen(record, m_flow);
    // It starts hidden because OnVisibleChange rates the board on the change from hidden to
    // visible.
    screen->SetVisible(false);
    if (OkHandler() != nullptr) {
        screen->OkButton()->ClickSignal()->Connect(OkHandler());
    }
    return screen;
}

void BoardStatsLauncher::DestroyClient() {
    if (OkHandler() != nullptr) {
        ShownScreen()->OkButton()->ClickSignal()->Disconnect(OkHandler());
    }
}
