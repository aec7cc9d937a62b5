// OptionsLauncher: the pop-up launcher of the Options screen, which each show builds afresh from
// the current options.
#pragma once

#include "game/screens/OptionsScreen.h"
#include "game/screens/ScreenLauncher.h"

class OptionsLauncher : public ScreenLauncher<OptionsScreen> {
public:
    using ScreenLauncher::ScreenLauncher;
};
