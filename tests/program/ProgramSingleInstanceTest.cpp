// End to end, a start beside a running game: the game raises its window and the start ends with
// 0, saying nothing; while the game is stopped (SIGSTOP) it cannot answer, and the start says
// so, naming its process, and ends with its own status, leaving the data folder as it was;
// continued, the game answers again and ends as ever.
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "tests/program/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using namespace program_run;
namespace fs = std::filesystem;

std::vector<std::string> Args() {
    return {"--screen", "240x320"};
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a folder with its inode, its time of change and, for a file, its bytes: what
// any write, move or removal there would change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string& seen = entries[fs::relative(entry.path(), folder).string()];
        seen = std::to_string(status.st_ino) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
               std::to_string(status.st_mtim.tv_nsec);
        if (entry.is_regular_file()) {
            seen += " " + FileBytes(entry.path());
        }
    }
    return entries;
}

TEST(ProgramSingleInstance, AStartThatGetsNoAnswerSaysWhoHoldsTheLockAndChangesNothing) {
    ScratchFolders folders;
    const fs::path data = folders.Data();
    const fs::path state = KeyFolder(data) / "V108_State.val";
    {
        ChildProcess once(Program(Args()), Headless(5, data));
        once.RestOfOutput();
        ASSERT_EQ(0, once.Wait()) << once.Errors();
    }
    ASSERT_TRUE(fs::exists(state)) << "a saved game to leave alone";

    ChildProcess first(Program(Args()), Headless(0, data));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
    {
        ChildProcess answered(Program(Args()), Headless(0, data));
        EXPECT_EQ("", answered.Errors());
        EXPECT_EQ(0, answered.Wait());
        EXPECT_TRUE(ReadUntil(first, "headless: window raised", seen));
    }

    const std::string stateBefore = FileBytes(state);
    const std::map<std::string, std::string> before = Snapshot(data);
    first.Signal(SIGSTOP);
    {
        ChildProcess unanswered(Program(Args()), Headless(0, data));
        EXPECT_EQ("orvilane: process " + std::to_string(first.Pid()) +
                      " (\"orvilane\") holds the game's lock \"" +
                      NamedMutex::LockPath(u"Orvilane! V2.00")->string() +
                      "\" but does not answer; this start ends and leaves the game's data "
                      "alone. Start the game again once that process has ended.\n",
                  unanswered.Errors());
        EXPECT_EQ(InstanceLock::kNoAnswerExitCode, unanswered.Wait());
    }
    EXPECT_EQ(stateBefore, FileBytes(state)) << "the saved game byte for byte";
    EXPECT_EQ(before, Snapshot(data)) << "nothing written, moved or removed";

    first.Signal(SIGCONT);
    {
        ChildProcess answered(Program(Args()), Headless(0, data));
        EXPECT_EQ("", answered.Errors());
        EXPECT_EQ(0, answered.Wait()) << "answered again";
    }
    first.Signal(SIGTERM);
    EXPECT_EQ(0, first.Wait()) << first.Errors();
}

} // namespace
