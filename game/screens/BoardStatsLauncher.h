// BoardStatsLauncher: the pop-up launcher of the board statistics, which each show builds afresh
// over the current board. Pressing its "OK" from code closes the statistics in the same call, as
// the end of a generation does when they are not wanted.
#pragma once

#include "game/screens/BoardStatsScreen.h"
#include "game/screens/ScreenLauncher.h"

class BoardStatsLauncher : public ScreenLauncher<BoardStatsScreen> {
public:
    using ScreenLauncher::ScreenLauncher;
};
