// The built program in a real window on a private X server: the window appears, and a stop
// signal ends the game as closing it does.
#include "platform/UserDataFolder.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

namespace {

using namespace program_run;

TEST(ProgramWindow, TheGameShowsItsWindowAndEndsAtAStopSignal) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    Env env = server.Env();
    env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
    ChildProcess game(Program({"--screen", "320x240"}), env);
    const std::vector<unsigned long> windows =
        server.WaitForWindows({"--onlyvisible", "--pid", std::to_string(game.Pid())});
    ASSERT_EQ(windows.size(), 1u) << game.Errors();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    EXPECT_FALSE(server.WindowExists(windows.front()));
}

} // namespace
