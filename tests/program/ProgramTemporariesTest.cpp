// End to end, what interrupted writes leave behind: the registry's temporary files and those of
// the puzzle saves are swept at start-up by the start that holds the single-instance lock, and
// never by a start that finds another game holding it, which may be writing them that moment,
// nor by one that could make no lock, beside which another such start may be writing.
#include "platform/NamedMutex.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/PromptEnd.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

namespace {

using namespace program_run;
namespace fs = std::filesystem;

std::vector<std::string> Args() {
    return {"--screen", "240x320"};
}

TEST(ProgramTemporaries, OnlyTheStartThatHoldsTheLockSweepsThem) {
    ScratchFolders folders;
    const fs::path data = folders.Data();
    const fs::path registryLeft = data / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" /
                                  "Tessandrel" / "Orvilane" / ".tmp-Ab12Cd";
    const fs::path puzzleLeft = data / "Puzzles" / ".orv-4242-1.tmp";
    {
        ChildProcess first(Program(Args()), Headless(0, data), true);
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
        // As the running game would leave them halfway through its writes.
        ScratchFolders::Write(registryLeft, "OrvR\x03");
        ScratchFolders::Write(puzzleLeft, "half a puzzle");
        ChildProcess second(Program(Args()), Headless(0, data), true);
        EXPECT_EQ(0, second.Wait()) << second.Errors();
        EXPECT_TRUE(ReadUntil(first, "headless: window raised", seen))
            << "the second start found the lock held";
        EXPECT_TRUE(fs::exists(registryLeft)) << "swept under the running game";
        EXPECT_TRUE(fs::exists(puzzleLeft)) << "swept under the running game";
        first.Signal(SIGTERM);
        EXPECT_EQ(0, first.Wait(kPromptEnd));
    }

    ChildProcess third(Program(Args()), Headless(5, data), true);
    RestOfRun(third);
    EXPECT_EQ(0, third.Wait()) << third.Errors();
    EXPECT_FALSE(fs::exists(registryLeft)) << "left by a write that no game runs now";
    EXPECT_FALSE(fs::exists(puzzleLeft)) << "left by a save that no game runs now";
}

TEST(ProgramTemporaries, AStartThatCouldMakeNoLockSweepsNothing) {
    ScratchFolders folders;
    const fs::path data = folders.Data();
    const fs::path registryLeft = data / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" /
                                  "Tessandrel" / "Orvilane" / ".tmp-Ab12Cd";
    const fs::path puzzleLeft = data / "Puzzles" / ".orv-4242-1.tmp";
    ScratchFolders::Write(registryLeft, "OrvR\x03");
    ScratchFolders::Write(puzzleLeft, "half a puzzle");
    const fs::path locks = NamedMutex::LockPath(u"Orvilane! V2.00")->parent_path();
    fs::create_directories(locks);
    ASSERT_EQ(0, ::chmod(locks.c_str(), 0555));
    ChildProcess program(Program(Args()), Headless(5, data), true);
    RestOfRun(program);
    const int code = program.Wait();
    ::chmod(locks.c_str(), 0755);
    EXPECT_EQ(0, code) << program.Errors();
    EXPECT_TRUE(fs::exists(registryLeft)) << "maybe another lockless game's write";
    EXPECT_TRUE(fs::exists(puzzleLeft));
}

} // namespace
