// OptionsLauncher: building the Options screen and linking its "OK".
#include "game/screens/OptionsLauncher.h"

#include "foundation/Signal.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/screens/OptionsScreen.h"

// Builds the Options screen hidden and modal, connects the launcher's OK handler to its button if
// there is one, and disconnects it again in DestroyClient.
OptionsLauncher::OptionsLauncher(const CVxFrameParams& params, GameFlow& flow)
    : PopupLauncher(params), m_flow(flow) {}

OptionsLauncher::~OptionsLauncher() = default;

OptionsScreen* OptionsLauncher::ShownScreen() const {
    return static_cast<OptionsScreen*>(Screen());
}

// Null while no screen exists, so callers must test the result.
CVxFrameSkinButton* OptionsLauncher::OkButton() const {
    return Screen() != nullptr ? ShownScreen()->OkButton() : nullptr;
}

CVxFrame* OptionsLauncher::CreateClient() {
    CVxFrameDialogParams record;
    record.m_modal = true;
    record.m_movable = false;
    auto* screen = new OptionsScreen(record, m_flow);
    screen->SetVisible(false);
    if (OkHandler() != nullptr) {
        screen->OkButton()->ClickSignal()->Connect(OkHandler());
    }
    return screen;
}

// Mirrors the connection made in CreateClient under the same condition. The screen must still
// exist here, because its button is reached through it.
void OptionsLauncher::DestroyClient() {
    if (OkHandler() != nullptr) {
        ShownScreen()->OkButton()->ClickSignal()->Disconnect(OkHandler());
    }
}
